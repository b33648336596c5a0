#include "vcl/ws/x11/x11_backend.h"

#include <X11/XKBlib.h>

#include <algorithm>

#include "vcl/ws/x11/app_window.h"
#include "vcl/ws/x11/form_window.h"
#include "vcl/ws/x11/message_window.h"

namespace x11 {

std::unique_ptr<ws::Backend> OpenX11Backend() { return std::make_unique<X11Backend>(); }

namespace {

// The server time an event carries, or CurrentTime for events without one.
Time EventTime(const XEvent& event) {
    switch (event.type) {
        case KeyPress:
        case KeyRelease:
            return event.xkey.time;
        case ButtonPress:
        case ButtonRelease:
            return event.xbutton.time;
        case PropertyNotify:
            return event.xproperty.time;
        default:
            return CurrentTime;
    }
}

// The accessibility bus's launcher names the bus on the root window, where one is running.
bool AccessibilityBusOnDisplay(Display* display, ::Window root) {
    const Atom name = XInternAtom(display, "AT_SPI_BUS", True);
    if (name == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool there = XGetWindowProperty(display, root, name, 0, 0, False, AnyPropertyType, &type, &format,
                                          &items, &after, &data) == Success &&
                       type != None;
    if (data != nullptr) XFree(data);
    return there;
}

// Where the window is on the screen, asked of the server when a reader wants it.
std::function<std::optional<ws::Rect>()> ScreenPlace(Display* display, ::Window id) {
    return [display, id]() -> std::optional<ws::Rect> {
        XWindowAttributes attributes{};
        ::Window child = None;
        int x = 0, y = 0;
        if (!XGetWindowAttributes(display, id, &attributes) ||
            !XTranslateCoordinates(display, id, attributes.root, 0, 0, &x, &y, &child))
            return std::nullopt;
        return ws::Rect{x, y, attributes.width, attributes.height};
    };
}

}  // namespace

X11Backend::X11Backend()
    : startup_(connection_),
      xft_(connection_, fonts_),
      keyboard_(connection_.display()),
      clipboard_(connection_) {
    StartAccessibility(AccessibilityBusOnDisplay(connection_.display(), connection_.root()));
}

// What was copied outlives the program, as it does where the system keeps the clipboard.
X11Backend::~X11Backend() {
    if (!connection_.lost()) clipboard_.HandOver();
}

std::unique_ptr<ws::Window> X11Backend::CreateAppWindow(ws::WindowEvents& events) {
    auto window = std::make_unique<AppWindow>(connection_, windows_, events);
    appWindow_ = window->id();
    startup_.Tag(window->id());
    SetApplicationEvents(events);
    return window;
}

std::unique_ptr<ws::Window> X11Backend::CreateFormWindow(ws::Window& owner, ws::WindowEvents& events) {
    auto window =
        std::make_unique<FormWindow>(connection_, windows_, xft_, static_cast<Toplevel&>(owner).id(), events);
    startup_.Tag(window->id());
    MakeAccessible(*window, ScreenPlace(connection_.display(), window->id()));
    return window;
}

std::unique_ptr<ws::Window> X11Backend::CreateMessageWindow(const ws::MessageSpec& message, ws::Window* owner,
                                                            ws::WindowEvents& events) {
    auto window = std::make_unique<MessageWindow>(connection_, windows_, xft_, message,
                                                  static_cast<Toplevel*>(owner), appWindow_, events);
    if (linux_ws::AccessibleWindow* accessible =
            MakeAccessible(*window, ScreenPlace(connection_.display(), window->id())))
        window->message().MakeAccessible(*accessible);
    XFlush(connection_.display());
    return window;
}

bool X11Backend::DispatchPending() {
    Display* display = connection_.display();
    bool dispatched = false;
    while (!connection_.lost() && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        Dispatch(event);
        dispatched = true;
    }
    return dispatched;
}

void X11Backend::Dispatch(const XEvent& event) {
    connection_.NoteEventTime(EventTime(event));
    connection_.HandleEvent(event);
    if (event.type == MappingNotify) {
        keyboard_.MappingChanged(event.xmapping);
        return;
    }
    if (event.xany.window == clipboard_.window()) {
        clipboard_.HandleEvent(event);
        return;
    }
    Toplevel* window = windows_.Find<Toplevel>(event.xany.window);
    if (window == nullptr) return;
    if (event.type == KeyPress)
        window->OnKey(keyboard_.Translate(event.xkey));
    else
        window->HandleEvent(event);
}

// Xlib writes its whole queue, blocking if it must.
linux_ws::Flushed X11Backend::Flush() {
    if (!connection_.lost()) XFlush(connection_.display());
    return connection_.lost() ? linux_ws::Flushed::ConnectionLost : linux_ws::Flushed::All;
}

// Once a window is up the launch is over: the warning screen, or a message that shows first (a
// start-up error's report).
void X11Backend::OnIdle() {
    ReadyAfterFirstPicture(windows_);
    if (startup_.pending() &&
        std::any_of(windows_.all().begin(), windows_.all().end(), [](const linux_ws::DrawnWindow* w) {
            return w->kind() != Toplevel::Kind::Application && w->shown();
        }))
        startup_.Complete();
}

// The sound server's alert sound where there is one; the X bell, heard only where the desktop
// turns it into a sound, otherwise.
void X11Backend::Beep() {
    if (alertSound_.Play()) return;
    XkbBell(connection_.display(), None, 0, None);
    XFlush(connection_.display());
}

bool X11Backend::SetClipboardText(const AnsiString& text) {
    const bool owned = clipboard_.Set(text.ToUtf8(), connection_.lastEventTime());
    XFlush(connection_.display());
    return owned;
}

}  // namespace x11
