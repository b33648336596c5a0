#include "vcl/ws/x11/clipboard.h"

#include <poll.h>

#include <chrono>

#include "vcl/ws/x11/properties.h"

namespace x11 {

namespace {

// STRING is ISO Latin-1 with tab and newline (ICCCM): the text when every character has a
// Latin-1 form, with its line ends as newlines.
std::optional<std::string> ToLatin1(const std::string& utf8) {
    std::string latin1;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        if (byte < 0x80) {
            latin1 += static_cast<char>(byte);
        } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size()) {
            latin1 +=
                static_cast<char>(((byte & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return latin1;
}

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
    text_ = std::move(utf8);
    time_ = time;
    return true;
}

void Clipboard::Handle(const XEvent& event) {
    if (event.type == SelectionClear && event.xselectionclear.selection == connection_.atoms().CLIPBOARD)
        text_.reset();
    else if (event.type == SelectionRequest)
        Answer(event.xselectionrequest);
}

void Clipboard::Answer(const XSelectionRequestEvent& request) {
    const Atoms& a = connection_.atoms();
    // Old clients name no property; the target's name is then the one to use. MULTIPLE
    // always names one, which holds its list.
    const Atom property = request.property == None ? request.target : request.property;
    bool answered = false;
    if (text_ && request.selection == a.CLIPBOARD) {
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

// The text goes as UTF-8 under either of its names, and as STRING when Latin-1 can hold it.
bool Clipboard::Convert(::Window requestor, Atom target, Atom property) {
    Display* display = connection_.display();
    const Atoms& a = connection_.atoms();
    const std::optional<std::string> latin1 = ToLatin1(*text_);
    if (target == a.TARGETS) {
        std::vector<Atom> targets{a.TARGETS, a.MULTIPLE, a.TIMESTAMP, a.UTF8_STRING, a.TEXT_PLAIN_UTF8};
        if (latin1) targets.push_back(XA_STRING);
        SetAtoms(display, requestor, property, targets);
    } else if (target == a.TIMESTAMP) {
        const long time = static_cast<long>(time_);
        XChangeProperty(display, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
    } else if (target == a.UTF8_STRING || target == a.TEXT_PLAIN_UTF8) {
        SetText(display, requestor, property, target, *text_);
    } else if (target == XA_STRING && latin1) {
        SetText(display, requestor, property, XA_STRING, *latin1);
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
    if (!text_ || XGetSelectionOwner(display, a.CLIPBOARD_MANAGER) == None) return;
    // No list of targets in the property: the manager takes all that TARGETS names.
    XConvertSelection(display, a.CLIPBOARD_MANAGER, a.SAVE_TARGETS, a.SAVE_TARGETS, window(), time_);
    XFlush(display);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionNotify && event.xselection.selection == a.CLIPBOARD_MANAGER) return;
            if (event.xany.window == window()) Handle(event);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left));
    }
}

}  // namespace x11
