#include "vcl/ws/x11/clipboard.h"

#include "vcl/ws/x11/properties.h"

namespace x11 {

Clipboard::Clipboard(Connection& connection)
    : connection_(connection),
      window_(connection.display(),
              XCreateSimpleWindow(connection.display(), connection.root(), 0, 0, 1, 1, 0, 0, 0)) {}

bool Clipboard::Set(std::string utf8, Time time) {
    Display* display = connection_.display();
    XSetSelectionOwner(display, connection_.atoms().CLIPBOARD, window(), time);
    if (XGetSelectionOwner(display, connection_.atoms().CLIPBOARD) != window()) return false;
    text_ = std::move(utf8);
    return true;
}

void Clipboard::Handle(const XEvent& event) {
    if (event.type == SelectionClear && event.xselectionclear.selection == connection_.atoms().CLIPBOARD)
        text_.reset();
    else if (event.type == SelectionRequest)
        Answer(event.xselectionrequest);
}

// The text goes as UTF-8 under either of its names; TARGETS lists them. Anything else is refused.
void Clipboard::Answer(const XSelectionRequestEvent& request) {
    Display* display = connection_.display();
    const Atoms& a = connection_.atoms();
    // Old clients name no property; the target's name is then the one to use.
    const Atom property = request.property == None ? request.target : request.property;
    bool answered = false;
    if (text_ && request.selection == a.CLIPBOARD) {
        if (request.target == a.TARGETS) {
            SetAtoms(display, request.requestor, property, {a.TARGETS, a.UTF8_STRING, a.TEXT_PLAIN_UTF8});
            answered = true;
        } else if (request.target == a.UTF8_STRING || request.target == a.TEXT_PLAIN_UTF8) {
            XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text_->data()),
                            static_cast<int>(text_->size()));
            answered = true;
        }
    }
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = answered ? property : None;
    reply.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
}

}  // namespace x11
