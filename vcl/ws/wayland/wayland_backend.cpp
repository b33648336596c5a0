#include "vcl/ws/wayland/wayland_backend.h"

#include <cerrno>
#include <csignal>
#include <utility>

#include "vcl/ws/linux/program_name.h"
#include "vcl/ws/wayland/form_window.h"
#include "vcl/ws/wayland/message_window.h"

namespace wayland {

namespace {

std::unique_ptr<Seat> MakeSeat(Connection& connection, WindowList& windows) {
    wl_seat* bound = connection.BindSeat();
    if (bound == nullptr) return nullptr;
    auto seat = std::make_unique<Seat>(bound, windows);
    wl_display_roundtrip(connection.display());  // its keyboard and pointer
    return seat;
}

}  // namespace

std::unique_ptr<ws::Backend> OpenWaylandBackend() { return std::make_unique<WaylandBackend>(); }

WaylandBackend::WaylandBackend()
    : activation_(connection_), seat_(MakeSeat(connection_, windows_)), clipboard_(connection_, seat_.get()) {
    // A clipboard reader that closes its end early must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    StartAccessibility(false);
}

std::unique_ptr<ws::Window> WaylandBackend::CreateAppWindow(ws::WindowEvents& events) {
    SetApplicationEvents(events);
    return std::make_unique<AppWindow>(events);
}

std::unique_ptr<ws::Window> WaylandBackend::CreateFormWindow(ws::Window& owner, ws::WindowEvents& events) {
    auto window = std::make_unique<FormWindow>(
        SharedByWindows{connection_, fonts_, glyphs_, windows_, linux_ws::ProgramName()},
        static_cast<AppWindow&>(owner), events);
    // Wayland tells a program nothing of where its windows are: readers get their sizes only.
    MakeAccessible(*window);
    return window;
}

std::unique_ptr<ws::Window> WaylandBackend::CreateMessageWindow(const ws::MessageSpec& message,
                                                                ws::Window* owner, ws::WindowEvents& events) {
    // The app window has no surface: a message owned by it goes over the shown form.
    Toplevel* parent = dynamic_cast<Toplevel*>(owner);
    if (parent == nullptr || !parent->shown()) parent = static_cast<Toplevel*>(windows_.VisibleForm());
    // Its title bar, where the program draws it: a message before the first picture (a start-up
    // error's) waits here for libdecor, before the window is begun.
    connection_.ReadyClientDecorations();
    auto window = std::make_unique<MessageWindow>(
        SharedByWindows{connection_, fonts_, glyphs_, windows_, linux_ws::ProgramName()}, message, parent,
        PixelsPerInch(), events);
    if (linux_ws::AccessibleWindow* accessible = MakeAccessible(*window))
        window->message().MakeAccessible(*accessible);
    wl_display_flush(connection_.display());
    return window;
}

// The first window's first picture makes it mapped: the launch's token goes with its next request.
void WaylandBackend::PaintDirtyWindows() {
    windows_.PaintDirty();
    if (!activation_.pending()) return;
    for (linux_ws::DrawnWindow* window : windows_.all()) {
        if (window->painted()) {
            activation_.Activate(static_cast<Toplevel*>(window)->surface());
            return;
        }
    }
}

bool WaylandBackend::DispatchPending() {
    const bool byDecorations = std::exchange(dispatchedByDecorations_, false);
    return wl_display_dispatch_pending(connection_.display()) > 0 || byDecorations;
}

linux_ws::Flushed WaylandBackend::Flush() {
    if (wl_display_flush(connection_.display()) >= 0) return linux_ws::Flushed::All;
    return errno == EAGAIN ? linux_ws::Flushed::Partly : linux_ws::Flushed::ConnectionLost;
}

bool WaylandBackend::FinishWait(bool readable) {
    if (libdecor* decorations = connection_.clientDecorations()) {
        wl_display_cancel_read(connection_.display());
        if (!readable) return true;
        const int dispatched = libdecor_dispatch(decorations, 0);
        dispatchedByDecorations_ = dispatched > 0;
        return dispatched >= 0;
    }
    if (readable) return wl_display_read_events(connection_.display()) >= 0;
    wl_display_cancel_read(connection_.display());
    return true;
}

int WaylandBackend::DecorationsFd() const {
    libdecor* decorations = connection_.clientDecorations();
    if (decorations == nullptr) return -1;
    const int own = libdecor_get_fd(decorations);
    return own == fd() ? -1 : own;
}

std::vector<pollfd> WaylandBackend::OtherDescriptors() const {
    std::vector<pollfd> fds = clipboard_.PendingWrites();
    if (const int decorations = DecorationsFd(); decorations >= 0) fds.push_back({decorations, POLLIN, 0});
    return fds;
}

void WaylandBackend::OnOtherDescriptors(const std::vector<pollfd>& polled) {
    clipboard_.WriteMore(polled);
    const int decorations = DecorationsFd();
    for (const pollfd& fd : polled)
        if (decorations >= 0 && fd.fd == decorations && (fd.revents & POLLIN))
            dispatchedByDecorations_ |= libdecor_dispatch(connection_.clientDecorations(), 0) > 0;
}

// The compositor ends the connection of a client that breaks the protocol. libwayland-client
// tells an error of an object as EPROTO, one the display raises itself (a request unknown to an
// object's version, an unknown object) as EINVAL, ENOMEM or EFAULT, with the display as the
// interface; a connection that only closed has none.
std::string WaylandBackend::TakeError() {
    if (std::string broken = Connection::TakeDecorationError(); !broken.empty()) return broken;
    const wl_interface* interface = nullptr;
    uint32_t id = 0;
    const uint32_t code = wl_display_get_protocol_error(connection_.display(), &interface, &id);
    if (wl_display_get_error(connection_.display()) != EPROTO && interface == nullptr) return {};
    return "Wayland protocol error " + std::to_string(code) + " on " +
           (interface != nullptr ? interface->name : "?") + "@" + std::to_string(id);
}

// Nor should the notice wait for libdecor.
void WaylandBackend::OnIdle() {
    if (ReadyAfterFirstPicture(windows_)) connection_.StartClientDecorations();
}

void WaylandBackend::Beep() { alertSound_.Play(); }

bool WaylandBackend::SetClipboardText(const AnsiString& text) {
    const bool offered = clipboard_.Set(text.ToUtf8());
    wl_display_flush(connection_.display());
    return offered;
}

}  // namespace wayland
