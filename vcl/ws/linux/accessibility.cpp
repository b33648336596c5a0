/*
 * Presents the program's windows to screen readers as a tree of accessible nodes, and lets GLib's
 * main context run inside the program's own event loop. Start builds the application node and the
 * bridge, or returns null; each window added then hangs its labels and buttons below a node of its
 * own. The windows that have appeared are kept in order, and the last of them is the active one,
 * so appearing and closing both go through Activate. Around each wait, BeforeWait hands GLib's
 * descriptors to the loop and AfterWait takes the results back.
 */
#include "vcl/ws/linux/accessibility.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "vcl/ws/linux/accessibility_bus.h"
#include "vcl/ws/linux/accessible_objects.h"
#include "vcl/ws/linux/atk_library.h"

namespace linux_ws {

namespace {

// BeforeWait and AfterWait pass pollfd arrays to GLib as GPollFD; a platform where the two differ
// in size or in the place of revents must not compile.
static_assert(sizeof(GPollFD) == sizeof(pollfd) && offsetof(GPollFD, revents) == offsetof(pollfd, revents));

// A variable set to an empty string counts as not set.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

// --- the windows

AccessibleWindow::AccessibleWindow(Accessibility& owner, bool dialog,
                                   std::function<std::optional<ws::Rect>()> screenPlace)
    : owner_(owner),
      node_(std::make_unique<AccessibleNode>(dialog ? AccessibleRole::Dialog : AccessibleRole::Frame,
                                             owner.application_.get())) {
    node_->screenPlace = std::move(screenPlace);
    if (dialog) node_->SetState(ATK_STATE_MODAL, true, false);
}

AccessibleWindow::~AccessibleWindow() {
    // Read first, because SetActive(false) below clears the state.
    const bool wasActive = node_->Has(ATK_STATE_ACTIVE);
    if (appeared_) {
        SetActive(false);
        SetShowing(*node_, false);
        node_->EmitWindowSignal("destroy");
    }
    // The window must leave the list before Activate runs, or it would be picked again as the
    // newest. The children go before the node they were made under.
    std::erase(owner_.appeared_, this);
    buttons_.clear();
    labels_.clear();
    node_.reset();
    if (wasActive) owner_.Activate();
}

void AccessibleWindow::SetName(const std::string& utf8) { node_->SetName(utf8); }

void AccessibleWindow::SetLabels(const std::vector<ws::ReadableText>& labels) {
    std::vector<std::pair<std::string, ws::Rect>> utf8;
    for (const ws::ReadableText& label : labels) utf8.emplace_back(label.text.ToUtf8(), label.bounds);
    SetLabelsUtf8(utf8);
}

// Labels keep their objects while their number stays, so that a reader following one (the
// counter) hears its text change rather than a new object.
void AccessibleWindow::SetLabelsUtf8(const std::vector<std::pair<std::string, ws::Rect>>& labels) {
    // Another number of labels replaces them all, as nothing tells which one was added or removed.
    if (labels.size() != labels_.size()) {
        labels_.clear();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            labels_.push_back(std::make_unique<AccessibleNode>(AccessibleRole::Label, node_.get()));
            // Appear has already run for this window, so a new label has to be shown here.
            if (appeared_) SetShowing(*labels_.back(), true);
        }
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The place is set before the text, so a reader that reacts to the change finds the
        // label's new bounds.
        labels_[i]->bounds = labels[i].second;
        labels_[i]->SetText(labels[i].first);
    }
}

void AccessibleWindow::AddButton(const std::string& utf8, const ws::Rect& bounds, bool isDefault,
                                 std::function<void()> press) {
    auto button = std::make_unique<AccessibleNode>(AccessibleRole::Button, node_.get());
    button->SetName(utf8);
    button->bounds = bounds;
    button->press = std::move(press);
    // Readers know this state only as one an object is made with: the bridge names its change
    // "default", which they do not know.
    button->SetState(ATK_STATE_DEFAULT, isDefault, false);
    if (appeared_) SetShowing(*button, true);
    buttons_.push_back(std::move(button));
}

void AccessibleWindow::FocusButton(int index) {
    // Kept even while the window is inactive: SetActive applies it when the window becomes active.
    // The initial -1 matches no button.
    focused_ = index;
    const bool active = node_->Has(ATK_STATE_ACTIVE);
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->SetState(ATK_STATE_FOCUSED, active && static_cast<int>(i) == focused_);
}

// Readers keep the states they were told of: each object hears that it shows.
void AccessibleWindow::SetShowing(AccessibleNode& node, bool showing) {
    node.SetState(ATK_STATE_VISIBLE, showing);
    node.SetState(ATK_STATE_SHOWING, showing);
}

void AccessibleWindow::Appear() {
    // Only the first call counts; a second would put the window in the list twice.
    if (appeared_) return;
    appeared_ = true;
    SetShowing(*node_, true);
    for (auto& label : labels_) SetShowing(*label, true);
    for (auto& button : buttons_) SetShowing(*button, true);
    node_->EmitWindowSignal("create");
    owner_.appeared_.push_back(this);
    owner_.Activate();
}

void AccessibleWindow::SetActive(bool active) {
    if (node_->Has(ATK_STATE_ACTIVE) == active) return;
    // Focus leaves the buttons before the window goes inactive, and returns only after it is
    // active, since FocusButton looks at that state.
    if (!active)
        for (auto& button : buttons_) button->SetState(ATK_STATE_FOCUSED, false);
    node_->SetState(ATK_STATE_ACTIVE, active);
    node_->EmitWindowSignal(active ? "activate" : "deactivate");
    if (active) FocusButton(focused_);
}

// --- the tree and the bridge

Accessibility::Accessibility()
    : application_(std::make_unique<AccessibleNode>(AccessibleRole::Application, nullptr)) {}

Accessibility::~Accessibility() = default;

std::unique_ptr<Accessibility> Accessibility::Start(const std::string& programName, bool busOnDisplay) {
    // NO_AT_BRIDGE is how a user turns the bridge off for every toolkit.
    if (Set("NO_AT_BRIDGE")) return nullptr;
    // Asked before GLib() is called, so a session without a bus stops here.
    if (!AccessibilityBusThere(busOnDisplay)) return nullptr;
    try {
        const GLibFunctions& glib = GLib();
        std::unique_ptr<Accessibility> accessibility(new Accessibility());
        accessibility->application_->SetName(programName);
        // The root is named and in place before the bridge starts, as the bridge takes the tree
        // from it.
        UseAsToolkitRoot(*accessibility->application_);
        if (Bridge().adaptor_init(nullptr, nullptr) != 0) return nullptr;
        // GLib wants the thread that prepares and checks a context to own it, so the program's
        // loop must run on the thread that called Start.
        glib.main_context_acquire(glib.main_context_default());
        return accessibility;
    } catch (const std::runtime_error&) {
        return nullptr;  // a library is not installed: no screen reader can be listening
    }
}

std::unique_ptr<AccessibleWindow> Accessibility::AddWindow(
    bool dialog, std::function<std::optional<ws::Rect>()> screenPlace) {
    return std::unique_ptr<AccessibleWindow>(new AccessibleWindow(*this, dialog, std::move(screenPlace)));
}

void Accessibility::Activate() {
    // Going from oldest to newest, the window that was active is deactivated before the newest is
    // activated: of three, 0 and 1 get false, then 2 gets true.
    for (std::size_t i = 0; i < appeared_.size(); ++i) appeared_[i]->SetActive(i + 1 == appeared_.size());
}

// The first half of GLib's cycle: prepare, then query for descriptors and timeout. The priority is
// kept for the check in AfterWait.
int Accessibility::BeforeWait(std::vector<pollfd>& fds) {
    const GLibFunctions& glib = GLib();
    GMainContext* context = glib.main_context_default();
    const bool ready = glib.main_context_prepare(context, &priority_);
    int timeout = -1;
    for (;;) {
        const gint n =
            glib.main_context_query(context, priority_, &timeout, reinterpret_cast<GPollFD*>(glibFds_.data()),
                                    static_cast<gint>(glibFds_.size()));
        // The query returns how many descriptors there are, even beyond the room given. With room
        // for 2 and 3 needed, the array grows to 3 and the query is made again.
        if (static_cast<std::size_t>(n) <= glibFds_.size()) {
            glibFds_.resize(static_cast<std::size_t>(n));
            break;
        }
        glibFds_.resize(static_cast<std::size_t>(n));
    }
    fds.insert(fds.end(), glibFds_.begin(), glibFds_.end());
    // A source that is ready already must not wait, so the timeout is 0; -1 means no limit.
    return ready ? 0 : timeout;
}

bool Accessibility::AfterWait(const pollfd* fds, std::size_t count) {
    const GLibFunctions& glib = GLib();
    GMainContext* context = glib.main_context_default();
    // The loop polled its own copy, so the results are brought back here. fds must start at the
    // descriptors BeforeWait added, in the same order.
    for (std::size_t i = 0; i < count && i < glibFds_.size(); ++i) glibFds_[i].revents = fds[i].revents;
    // False tells the loop that no GLib source was ready and nothing was dispatched.
    if (!glib.main_context_check(context, priority_, reinterpret_cast<GPollFD*>(glibFds_.data()),
                                 static_cast<gint>(glibFds_.size())))
        return false;
    glib.main_context_dispatch(context);
    return true;
}

}  // namespace linux_ws
