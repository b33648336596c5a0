/*
 * Answers the accessibility toolkit's questions about the program's windows from a tree of
 * AccessibleNode. Each node creates a GObject of a type registered here, and the callbacks put
 * into that type's class and interfaces find their way back to the node through NodeOf. Changes go
 * the other way: the node's setters, constructor and destructor update the tree and emit signals,
 * which reach readers through the hooks kept in Listeners(). UseAsToolkitRoot connects the
 * application node and those listener functions to the toolkit. The registered types, the parent
 * class and the root are shared by the whole process.
 */
#include "vcl/ws/linux/accessible_objects.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "vcl/utf8.h"
#include "vcl/ws/linux/atk_library.h"

namespace linux_ws {

namespace {

// An object of the toolkit and the node it stands for; the node is null once it is gone.
struct Instance {
    // Has to stay first: the toolkit's AtkObject pointer and the Instance pointer are the same
    // address, which NodeOf and the constructor rely on.
    AtkObject atk;
    AccessibleNode* node;
};
struct Class {
    AtkObjectClass atk;
};

// Works for interface pointers such as AtkText too, as GObject passes the instance itself for
// them. Callers must allow for null: a reader's reference can outlive the node.
AccessibleNode* NodeOf(gpointer object) { return reinterpret_cast<Instance*>(object)->node; }

// Set once for each registered type, but to the same class, since they all derive directly from
// AtkObject.
AtkObjectClass* parentClass = nullptr;
AccessibleNode* root = nullptr;

// --- AtkObject

gint NChildren(AtkObject* object) {
    const AccessibleNode* node = NodeOf(object);
    return node != nullptr ? static_cast<gint>(node->children().size()) : 0;
}

// The caller receives a reference of its own and has to release it. An index out of range, or a
// node that is gone, gives null.
AtkObject* RefChild(AtkObject* object, gint index) {
    const AccessibleNode* node = NodeOf(object);
    if (node == nullptr || index < 0 || static_cast<std::size_t>(index) >= node->children().size())
        return nullptr;
    return static_cast<AtkObject*>(
        GObj().object_ref(node->children()[static_cast<std::size_t>(index)]->object()));
}

gint IndexInParent(AtkObject* object) {
    const AccessibleNode* node = NodeOf(object);
    if (node == nullptr || node->parent() == nullptr) return -1;
    const auto& siblings = node->parent()->children();
    return static_cast<gint>(std::find(siblings.begin(), siblings.end(), node) - siblings.begin());
}

// Starts from the set AtkObject makes, which passes to the caller. A node that is gone reports
// defunct and none of the states below.
AtkStateSet* RefStateSet(AtkObject* object) {
    AtkStateSet* set = parentClass->ref_state_set(object);
    const AccessibleNode* node = NodeOf(object);
    auto add = [set](AtkStateType state) { Atk().state_set_add_state(set, state); };
    if (node == nullptr) {
        add(ATK_STATE_DEFUNCT);
        return set;
    }
    add(ATK_STATE_ENABLED);
    add(ATK_STATE_SENSITIVE);
    if (node->role() == AccessibleRole::Button) add(ATK_STATE_FOCUSABLE);
    if (node->role() == AccessibleRole::Label) add(ATK_STATE_SINGLE_LINE);
    // Only these are taken over from the node. Another state given to SetState would be announced
    // as a change but be missing from this set.
    for (AtkStateType state : {ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_ACTIVE, ATK_STATE_FOCUSED,
                               ATK_STATE_DEFAULT, ATK_STATE_MODAL})
        if (node->Has(state)) add(state);
    return set;
}

void InitObjectClass(gpointer klass, gpointer) {
    parentClass = static_cast<AtkObjectClass*>(GObj().type_class_peek_parent(klass));
    auto* atk = static_cast<AtkObjectClass*>(klass);
    atk->get_n_children = NChildren;
    atk->ref_child = RefChild;
    atk->get_index_in_parent = IndexInParent;
    atk->ref_state_set = RefStateSet;
}

// --- AtkComponent

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    // With a window at (100, 50) and a label at (10, 20) in it, the label is at (110, 70) on the
    // screen and at (10, 20) in the other coordinate types. The window itself is at (0, 0) in
    // those, with its size kept.
    const AccessibleNode* node = NodeOf(component);
    ws::Rect r;
    if (node != nullptr) {
        r = node->ScreenBounds();
        if (coords != ATK_XY_SCREEN && node->Window() != node) r = node->bounds;
        if (coords != ATK_XY_SCREEN && node->Window() == node) r.left = r.top = 0;
    }
    // A caller may pass null for the values it does not want.
    if (x != nullptr) *x = r.left;
    if (y != nullptr) *y = r.top;
    if (width != nullptr) *width = r.width;
    if (height != nullptr) *height = r.height;
}

void InitComponent(gpointer iface, gpointer) {
    static_cast<AtkComponentIface*>(iface)->get_extents = GetExtents;
}

// --- AtkText: the label's text, offsets in characters. The texts are the program's own,
// converted to UTF-8 by it; a malformed byte would count as one character.

std::size_t CharacterLength(const std::string& text, std::size_t at) {
    // At least one, so that the loops stepping by it always move on.
    return std::max<std::size_t>(1, utf8::SequenceLength(text, at));
}

// Turns a character offset into a byte offset: in "aéb", offset 2 is byte 3, as é takes two bytes.
// Offsets past the end give the size, and so does a last sequence that is cut short.
std::size_t ByteAt(const std::string& text, gint offset) {
    std::size_t at = 0;
    for (gint i = 0; i < offset && at < text.size(); ++i) at += CharacterLength(text, at);
    return std::min(at, text.size());
}

gint Utf8Length(const std::string& text) {
    gint n = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) ++n;
    return n;
}

gunichar DecodeAt(const std::string& text, std::size_t at) {
    const std::size_t length = utf8::SequenceLength(text, at);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    if (length <= 1) return byte(0);
    // The first byte keeps the bits below its length mark, and each further byte adds six. For é
    // (C3 A9), C3 & 1F is 3, and 3 * 64 + 29 hex (41) is 233. A byte that starts no longer
    // sequence is returned as it is.
    gunichar c = byte(0) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (byte(i) & 0x3F);
    return c;
}

gint CharacterCount(AtkText* text) {
    const AccessibleNode* node = NodeOf(text);
    return node != nullptr ? Utf8Length(node->text()) : 0;
}

gchar* GetText(AtkText* text, gint start, gint end) {
    const AccessibleNode* node = NodeOf(text);
    // One arm is a temporary, so the reference is bound to a copy in both cases, which lives until
    // the function returns.
    const std::string& s = node != nullptr ? node->text() : std::string();
    const std::size_t from = ByteAt(s, std::max(start, 0));
    // A negative end means the whole rest, and an end before the start gives an empty string. The
    // caller frees the copy.
    const std::size_t to = end < 0 ? s.size() : std::max(from, ByteAt(s, end));
    return GLib().strndup(s.data() + from, to - from);
}

gunichar CharacterAt(AtkText* text, gint offset) {
    const AccessibleNode* node = NodeOf(text);
    if (node == nullptr || offset < 0) return 0;
    const std::size_t at = ByteAt(node->text(), offset);
    return at < node->text().size() ? DecodeAt(node->text(), at) : 0;
}

// A label has no caret, which is told by -1.
gint CaretOffset(AtkText*) { return -1; }

void InitText(gpointer iface, gpointer) {
    auto* text = static_cast<AtkTextIface*>(iface);
    text->get_text = GetText;
    text->get_character_count = CharacterCount;
    text->get_character_at_offset = CharacterAt;
    text->get_caret_offset = CaretOffset;
}

// --- AtkAction: a push button's one action, "click".

// The press waits for the loop's next round: the request that asked for it is answered
// first, and the press may end the window the request is about.
gboolean PressLater(gpointer object) {
    // The node is looked up anew, as it may have gone since DoAction. The press may also delete
    // it, so only the object is used afterwards; the reference taken in DoAction keeps that alive
    // until it is released here. FALSE takes the callback off the loop.
    if (AccessibleNode* node = NodeOf(object); node != nullptr && node->press) node->press();
    GObj().object_unref(object);
    return FALSE;
}

gboolean DoAction(AtkAction* action, gint index) {
    const AccessibleNode* node = NodeOf(action);
    if (node == nullptr || index != 0 || !node->press) return FALSE;
    GLib().idle_add(PressLater, GObj().object_ref(action));
    // TRUE says that the press is queued, not that it has happened.
    return TRUE;
}

gint NActions(AtkAction*) { return 1; }
const gchar* ActionName(AtkAction*, gint index) { return index == 0 ? "click" : nullptr; }
const gchar* ActionDescription(AtkAction*, gint index) { return index == 0 ? "Presses the button" : nullptr; }

void InitAction(gpointer iface, gpointer) {
    auto* action = static_cast<AtkActionIface*>(iface);
    action->do_action = DoAction;
    action->get_n_actions = NActions;
    action->get_name = ActionName;
    action->get_description = ActionDescription;
}

// AtkWindow consists of signals alone, so there is nothing to fill in; the type only has to carry
// the interface.
void InitWindow(gpointer, gpointer) {}

// --- the types: one per set of interfaces.

GType RegisterType(const char* name, std::initializer_list<std::pair<GType, GInterfaceInitFunc>> interfaces) {
    GTypeInfo info{};
    info.class_size = sizeof(Class);
    info.class_init = InitObjectClass;
    info.instance_size = sizeof(Instance);
    const GType type = GObj().type_register_static(Atk().object_get_type(), name, &info, GTypeFlags(0));
    for (const auto& [iface, init] : interfaces) {
        const GInterfaceInfo implementation{init, nullptr, nullptr};
        GObj().type_add_interface_static(type, iface, &implementation);
    }
    // Made now, so that the interfaces' signals exist before the bridge listens for them.
    GObj().type_class_ref(type);
    return type;
}

GType TypeFor(AccessibleRole role) {
    // The first call registers all four types, whichever role it asks for, and later calls only
    // choose among them. Frames and dialogs share a type and differ in their AtkRole.
    static const GType application = RegisterType("KikenApplication", {});
    static const GType window = RegisterType(
        "KikenWindow", {{Atk().component_get_type(), InitComponent}, {Atk().window_get_type(), InitWindow}});
    static const GType label = RegisterType(
        "KikenLabel", {{Atk().component_get_type(), InitComponent}, {Atk().text_get_type(), InitText}});
    static const GType button = RegisterType(
        "KikenButton", {{Atk().component_get_type(), InitComponent}, {Atk().action_get_type(), InitAction}});
    switch (role) {
        case AccessibleRole::Application:
            return application;
        case AccessibleRole::Frame:
        case AccessibleRole::Dialog:
            return window;
        case AccessibleRole::Label:
            return label;
        case AccessibleRole::Button:
            return button;
    }
    return application;
}

AtkRole AtkRoleOf(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Application:
            return ATK_ROLE_APPLICATION;
        case AccessibleRole::Frame:
            return ATK_ROLE_FRAME;
        // A message tells something and waits for its acknowledgement: readers speak an alert's
        // text as it appears, a dialog's only when it is long enough to read as sentences.
        case AccessibleRole::Dialog:
            return ATK_ROLE_ALERT;
        case AccessibleRole::Label:
            return ATK_ROLE_LABEL;
        case AccessibleRole::Button:
            return ATK_ROLE_PUSH_BUTTON;
    }
    return ATK_ROLE_UNKNOWN;
}

// --- the toolkit's utilities: its root, and the readers' event listeners as emission hooks.

struct Listener {
    // Both values are kept because removing a hook takes the signal as well as the hook's number.
    guint signal;
    gulong hook;
};
std::map<guint, Listener>& Listeners() {
    static std::map<guint, Listener> listeners;
    return listeners;
}

// Names are "toolkit:type:signal"; the older "window:..." form is not ours (the bridge then
// asks for the window interface's signals).
guint AddGlobalListener(GSignalEmissionHook listener, const gchar* eventType) {
    // "Gtk:AtkObject:children-changed" has its colons at 3 and 13, which leaves the type
    // "AtkObject" and the signal "children-changed"; the toolkit part is not compared.
    // "window:create" has one colon and gives 0.
    const std::string name = eventType;
    const std::size_t first = name.find(':');
    const std::size_t second = first == std::string::npos ? first : name.find(':', first + 1);
    if (second == std::string::npos) return 0;
    // Finds only types already registered, one reason why they are made before the bridge starts.
    const GType type = GObj().type_from_name(name.substr(first + 1, second - first - 1).c_str());
    if (type == 0) return 0;
    const guint signal = GObj().signal_lookup(name.substr(second + 1).c_str(), type);
    if (signal == 0) return 0;
    // Counted up before use, so 0 stays free to mean failure, and a removed listener's number is
    // not given out again.
    static guint lastId = 0;
    Listeners()[++lastId] = {signal, GObj().signal_add_emission_hook(signal, 0, listener, nullptr, nullptr)};
    return lastId;
}

void RemoveGlobalListener(guint id) {
    const auto it = Listeners().find(id);
    if (it == Listeners().end()) return;
    GObj().signal_remove_emission_hook(it->second.signal, it->second.hook);
    Listeners().erase(it);
}

AtkObject* GetRoot() { return root != nullptr ? root->object() : nullptr; }
const gchar* ToolkitName() { return "kiken"; }
const gchar* ToolkitVersion() { return "1.0"; }

}  // namespace

AccessibleNode::AccessibleNode(AccessibleRole role, AccessibleNode* parent)
    : role_(role),
      parent_(parent),
      object_(static_cast<AtkObject*>(GObj().object_new(TypeFor(role), nullptr))) {
    // Set before any signal goes out, because the callbacks answer as for a vanished node while it
    // is null.
    reinterpret_cast<Instance*>(object_)->node = this;
    Atk().object_set_role(object_, AtkRoleOf(role));
    if (parent_ == nullptr) return;
    Atk().object_set_parent(object_, parent_->object());
    // Added before the signal, so that a listener asking for the child at this index finds it. The
    // parent keeps a plain pointer and does not own the node.
    parent_->children_.push_back(this);
    GObj().signal_emit_by_name(parent_->object(), "children-changed::add",
                               static_cast<guint>(parent_->children_.size() - 1), object_);
}

// Children have to be destroyed before their parent, since this reaches into the parent's list.
// The index is taken before the erase, as the signal reports the place the child had.
AccessibleNode::~AccessibleNode() {
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        const auto it = std::find(siblings.begin(), siblings.end(), this);
        const auto index = static_cast<guint>(it - siblings.begin());
        siblings.erase(it);
        GObj().signal_emit_by_name(parent_->object(), "children-changed::remove", index, object_);
    }
    // Cleared before the change is announced, so a listener that asks back already finds the
    // object defunct. The unref then gives up the node's own reference; a reader's may keep the
    // object.
    reinterpret_cast<Instance*>(object_)->node = nullptr;
    Atk().object_notify_state_change(object_, ATK_STATE_DEFUNCT, TRUE);
    GObj().object_unref(object_);
}

void AccessibleNode::SetName(const std::string& utf8) { Atk().object_set_name(object_, utf8.c_str()); }

void AccessibleNode::SetText(const std::string& utf8) {
    if (utf8 == text_) return;
    // From "Ready" to "Done", readers hear of 5 characters removed at 0, then of 4 inserted at 0.
    // An empty side is left out. The signals belong to AtkText, which only the label type
    // implements.
    const std::string old = std::exchange(text_, utf8);
    SetName(utf8);
    if (!old.empty()) GObj().signal_emit_by_name(object_, "text-remove", 0, Utf8Length(old), old.c_str());
    if (!text_.empty())
        GObj().signal_emit_by_name(object_, "text-insert", 0, Utf8Length(text_), text_.c_str());
}

void AccessibleNode::SetState(AtkStateType state, bool on, bool report) {
    // An unchanged state is neither stored twice nor announced.
    if (Has(state) == on) return;
    if (on)
        states_.push_back(state);
    else
        std::erase(states_, state);
    if (report) Atk().object_notify_state_change(object_, state, on ? TRUE : FALSE);
}

bool AccessibleNode::Has(AtkStateType state) const {
    return std::find(states_.begin(), states_.end(), state) != states_.end();
}

void AccessibleNode::EmitWindowSignal(const char* signal) { GObj().signal_emit_by_name(object_, signal); }

// Climbs to the nearest frame or dialog; null for the application, which is above them.
const AccessibleNode* AccessibleNode::Window() const {
    const AccessibleNode* node = this;
    while (node != nullptr && node->role_ != AccessibleRole::Frame && node->role_ != AccessibleRole::Dialog)
        node = node->parent_;
    return node;
}

ws::Rect AccessibleNode::ScreenBounds() const {
    const AccessibleNode* window = Window();
    std::optional<ws::Rect> place;
    if (window != nullptr && window->screenPlace) place = window->screenPlace();
    // A window falls back on its own bounds where its place is unknown. Other nodes then keep
    // their position within the window, without the offset.
    if (window == this) return place.value_or(bounds);
    ws::Rect r = bounds;
    if (place) {
        r.left += place->left;
        r.top += place->top;
    }
    return r;
}

void UseAsToolkitRoot(AccessibleNode& application) {
    root = &application;
    // The class reference is not given back, so the functions set on it stay in force.
    auto* util = static_cast<AtkUtilClass*>(GObj().type_class_ref(Atk().util_get_type()));
    util->add_global_event_listener = AddGlobalListener;
    util->remove_global_event_listener = RemoveGlobalListener;
    util->get_root = GetRoot;
    util->get_toolkit_name = ToolkitName;
    util->get_toolkit_version = ToolkitVersion;
    // Dialog is not listed because it shares the frame's type.
    for (AccessibleRole role : {AccessibleRole::Frame, AccessibleRole::Label, AccessibleRole::Button})
        TypeFor(role);
}

}  // namespace linux_ws
