#include "vcl/ws/wayland/wayland_backend.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

#include "vcl/module.h"
#include "vcl/ws/embedded_resources.h"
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
    : seat_(MakeSeat(connection_, windows_)), clipboard_(connection_, seat_.get()) {
    // A clipboard reader that closes its end early must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
}

AnsiString WaylandBackend::ExecutablePath() { return AnsiString::FromFileName(ExecutablePathBytes()); }

std::optional<std::string> WaylandBackend::LoadResource(const std::string& name) {
    if (auto data = ws::FindEmbeddedResource(name)) return std::string(*data);
    return std::nullopt;
}

std::unique_ptr<ws::Window> WaylandBackend::CreateAppWindow(ws::WindowEvents& events) {
    auto window = std::make_unique<AppWindow>(events);
    appWindow_ = window.get();
    return window;
}

std::unique_ptr<ws::Window> WaylandBackend::CreateFormWindow(ws::Window& owner, ws::WindowEvents& events) {
    return std::make_unique<FormWindow>(Context{connection_, fonts_, windows_, ExecutableFileName()},
                                        static_cast<AppWindow&>(owner), events);
}

std::unique_ptr<ws::Window> WaylandBackend::CreateMessageWindow(const ws::MessageSpec& message,
                                                                ws::Window* owner, ws::WindowEvents& events) {
    // The app window has no surface: a message owned by it goes over the shown form.
    Toplevel* parent = dynamic_cast<Toplevel*>(owner);
    if (parent == nullptr || !parent->shown()) parent = windows_.VisibleForm();
    auto window =
        std::make_unique<MessageWindow>(Context{connection_, fonts_, windows_, ExecutableFileName()}, message,
                                        parent, PixelsPerInch(), events);
    wl_display_flush(connection_.display());
    return window;
}

std::unique_ptr<ws::Font> WaylandBackend::CreateFont(const ws::FontSpec& font) {
    return std::make_unique<FontHandle>(fonts_.Get(font));
}

ws::Size WaylandBackend::TextExtent(const ws::Font& font, const AnsiString& text) {
    const text::Font& open = static_cast<const FontHandle&>(font).font;
    return {open.Advance(text.ToUtf8()), open.height()};
}

bool WaylandBackend::IsSubstitute(const ws::Font& font) {
    return static_cast<const FontHandle&>(font).font.substitute();
}

ws::TimerQueue::TimePoint WaylandBackend::Now() {
    return std::chrono::time_point_cast<ws::TimerQueue::Duration>(ws::TimerQueue::Clock::now());
}

std::unique_ptr<ws::Timer> WaylandBackend::CreateTimer(int intervalMs, std::function<void()> onTick) {
    return timers_.Add(Now(), ws::TimerQueue::Duration(intervalMs), std::move(onTick));
}

// Events already read stay in libwayland's queue, where poll cannot see them: the queue is
// emptied before the loop sleeps, and reading is announced with prepare_read so nothing is
// read behind its back.
void WaylandBackend::WaitAndDispatch() {
    wl_display* display = connection_.display();
    for (;;) {
        if (connectionLost_) {
            // Nothing will come any more; only timers run, until the core ends the loop.
            const auto deadline = timers_.NextDeadline();
            std::this_thread::sleep_until(deadline ? *deadline : Now() + std::chrono::seconds(1));
            timers_.RunDue(Now());
            if (appWindow_ != nullptr) appWindow_->events().OnSessionEnd();
            return;
        }
        bool dispatched = wl_display_dispatch_pending(display) > 0;
        if (timers_.RunDue(Now()) > 0) dispatched = true;
        PaintDirtyWindows();
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            OnConnectionLost();
            return;
        }
        if (dispatched) return;

        // Once the warning screen is up, the first beep should not wait for the sound server.
        if (const Toplevel* form = windows_.VisibleForm(); form != nullptr && form->presented())
            alertSound_.Prepare();
        if (wl_display_prepare_read(display) != 0) continue;  // events came in meanwhile
        int timeout = -1;
        if (const auto deadline = timers_.NextDeadline())
            timeout = static_cast<int>(std::max<long long>(0, (*deadline - Now()).count()));
        std::vector<pollfd> fds = clipboard_.PendingWrites();
        fds.insert(fds.begin(), pollfd{wl_display_get_fd(display), POLLIN, 0});
        const bool ready = poll(fds.data(), fds.size(), timeout) > 0;
        if (ready && (fds.front().revents & (POLLIN | POLLHUP | POLLERR))) {
            if (wl_display_read_events(display) < 0) {
                OnConnectionLost();
                return;
            }
        } else {
            wl_display_cancel_read(display);
        }
        if (ready) clipboard_.WriteMore({fds.begin() + 1, fds.end()});
    }
}

// The compositor is gone: the session is ending. A protocol error is a fault of ours, and is
// said so on stderr.
void WaylandBackend::OnConnectionLost() {
    connectionLost_ = true;
    if (wl_display_get_error(connection_.display()) == EPROTO) {
        const wl_interface* interface = nullptr;
        uint32_t id = 0;
        const uint32_t code = wl_display_get_protocol_error(connection_.display(), &interface, &id);
        std::fprintf(stderr, "%s: Wayland protocol error %u on %s@%u\n", program_invocation_short_name, code,
                     interface != nullptr ? interface->name : "?", id);
    }
    if (appWindow_ != nullptr) appWindow_->events().OnSessionEnd();
}

void WaylandBackend::PaintDirtyWindows() {
    // A paint may open a message (an error report) that adds windows: go by a copy.
    const std::vector<Toplevel*> windows = windows_.all();
    for (Toplevel* window : windows)
        if (std::find(windows_.all().begin(), windows_.all().end(), window) != windows_.all().end())
            window->PaintIfDirty();
}

void WaylandBackend::Beep() { alertSound_.Play(); }

bool WaylandBackend::SetClipboardText(const AnsiString& text) {
    const bool offered = clipboard_.Set(text.ToUtf8());
    wl_display_flush(connection_.display());
    return offered;
}

}  // namespace wayland
