#include "vcl/ws/x11/clipboard.h"

#include <poll.h>

#include <cerrno>

#include <algorithm>
#include <chrono>

#include "vcl/ws/linux/clipboard_forms.h"
#include "vcl/ws/x11/properties.h"

namespace x11 {

namespace {

void SetText(Display* display, ::Window window, Atom property, Atom type, const std::string& text) {
    XChangeProperty(display, window, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

}  // namespace

Clipboard::Clipboard(Connection& connection)
    : connection_(connection),
      window_(connection.display(),
              XCreateSimpleWindow(connection.display(), connection.root(), 0, 0, 1, 1, 0, 0, 0)) {}

bool Clipboard::Set(std::string utf8, Time time) {
    Display* display = connection_.display();
    XSetSelectionOwner(display, connection_.atoms().CLIPBOARD, window(), time);
    if (XGetSelectionOwner(display, connection_.atoms().CLIPBOARD) != window()) return false;
    forms_.clear();
    for (linux_ws::ClipboardForm& form : linux_ws::ClipboardForms(utf8))
        forms_.push_back({XInternAtom(display, form.name.c_str(), False), std::move(form.bytes)});
    time_ = time;
    return true;
}

void Clipboard::HandleEvent(const XEvent& event) {
    if (event.type == SelectionClear && event.xselectionclear.selection == connection_.atoms().CLIPBOARD)
        forms_.clear();
    else if (event.type == SelectionRequest)
        Answer(event.xselectionrequest);
}

void Clipboard::Answer(const XSelectionRequestEvent& request) {
    const Atoms& a = connection_.atoms();
    // Old clients name no property; the target's name is then the one to use. MULTIPLE
    // always names one, which holds its list.
    const Atom property = request.property == None ? request.target : request.property;
    bool answered = false;
    if (!forms_.empty() && request.selection == a.CLIPBOARD) {
        if (request.target == a.MULTIPLE)
            answered = request.property != None && ConvertMultiple(request.requestor, request.property);
        else
            answered = Convert(request.requestor, request.target, property);
    }
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = answered ? property : None;
    reply.xselection.time = request.time;
    XSendEvent(connection_.display(), request.requestor, False, NoEventMask, &reply);
}

bool Clipboard::Convert(::Window requestor, Atom target, Atom property) {
    Display* display = connection_.display();
    const Atoms& a = connection_.atoms();
    if (target == a.TARGETS) {
        std::vector<Atom> targets{a.TARGETS, a.MULTIPLE, a.TIMESTAMP};
        for (const auto& [form, _] : forms_) targets.push_back(form);
        SetAtoms(display, requestor, property, targets);
    } else if (target == a.TIMESTAMP) {
        const long time = static_cast<long>(time_);
        XChangeProperty(display, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
    } else if (const auto form = std::ranges::find(forms_, target, &Form::first); form != forms_.end()) {
        SetText(display, requestor, property, target, form->second);
    } else {
        return false;
    }
    return true;
}

// The property holds pairs of target and property (its type is not checked: the pairs matter),
// each converted on its own; a pair that cannot be has its property replaced by None, and the
// list is written back.
bool Clipboard::ConvertMultiple(::Window requestor, Atom pairs) {
    Display* display = connection_.display();
    std::vector<long> list = GetCardinals(display, requestor, pairs, AnyPropertyType);
    if (list.empty()) return false;
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
        const auto target = static_cast<Atom>(list[i]), property = static_cast<Atom>(list[i + 1]);
        if (property == None || target == connection_.atoms().MULTIPLE ||
            !Convert(requestor, target, property))
            list[i + 1] = None;
    }
    XChangeProperty(display, requestor, pairs, connection_.atoms().ATOM_PAIR, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
    return true;
}

// The clipboard manager converts the text through our own answers before it replies; events
// for other windows no longer matter at exit.
void Clipboard::HandOver() {
    Display* display = connection_.display();
    const Atoms& a = connection_.atoms();
    if (forms_.empty() || XGetSelectionOwner(display, a.CLIPBOARD_MANAGER) == None) return;
    // No list of targets in the property: the manager takes all that TARGETS names.
    XConvertSelection(display, a.CLIPBOARD_MANAGER, a.SAVE_TARGETS, a.SAVE_TARGETS, window(), time_);
    XFlush(display);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
    // A connection that is gone has nothing more to give: Xlib then reports no events while the
    // socket stays readable, so waiting on it would spin until the deadline.
    while (!connection_.lost()) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionNotify && event.xselection.selection == a.CLIPBOARD_MANAGER) return;
            if (event.xany.window == window()) HandleEvent(event);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || connection_.lost()) return;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        if (poll(&connection, 1, static_cast<int>(left)) < 0 && errno != EINTR) return;
    }
}

}  // namespace x11
