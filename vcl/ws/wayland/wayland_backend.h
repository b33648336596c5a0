// The Wayland window system: xdg-shell toplevels painted into wl_shm buffers, xkbcommon keys,
// the seat's selection as the clipboard, the sound server's alert sound, and timers kept by
// the loop on a monotonic clock.
//
// Pixels per inch are 96 times the output's scale: a Wayland desktop sets its density by the
// scale, and the surfaces are painted at that many pixels per logical one.
#pragma once

#include <memory>

#include "vcl/ws/sound/alert_sound.h"
#include "vcl/ws/text/text.h"
#include "vcl/ws/timer_queue.h"
#include "vcl/ws/wayland/app_window.h"
#include "vcl/ws/wayland/clipboard.h"
#include "vcl/ws/wayland/connection.h"
#include "vcl/ws/wayland/seat.h"
#include "vcl/ws/wayland/toplevel.h"
#include "vcl/ws/window_system.h"

namespace wayland {

// Throws std::runtime_error with a one-line reason when there is no compositor, or it lacks
// what the program needs.
std::unique_ptr<ws::Backend> OpenWaylandBackend();

class WaylandBackend : public ws::Backend {
public:
    WaylandBackend();

    AnsiString ExecutablePath() override;
    std::optional<std::string> LoadResource(const std::string& name) override;
    ws::ShowRequest StartupShowRequest() override { return ws::ShowRequest::Default; }
    int PixelsPerInch() override { return 96 * connection_.Scale(); }

    std::unique_ptr<ws::Window> CreateAppWindow(ws::WindowEvents& events) override;
    std::unique_ptr<ws::Window> CreateFormWindow(ws::Window& owner, ws::WindowEvents& events) override;
    std::unique_ptr<ws::Window> CreateMessageWindow(const ws::MessageSpec& message, ws::Window* owner,
                                                    ws::WindowEvents& events) override;

    std::unique_ptr<ws::Font> CreateFont(const ws::FontSpec& font) override;
    ws::Size TextExtent(const ws::Font& font, const AnsiString& text) override;
    bool IsSubstitute(const ws::Font& font) override;

    std::unique_ptr<ws::Timer> CreateTimer(int intervalMs, std::function<void()> onTick) override;
    void WaitAndDispatch() override;

    // The sound server's alert sound. Wayland has no bell of its own: without a server, nothing
    // is heard.
    void Beep() override;
    bool SetClipboardText(const AnsiString& text) override;

private:
    static ws::TimerQueue::TimePoint Now();
    void PaintDirtyWindows();
    void OnConnectionLost();

    Connection connection_;
    text::FontLibrary fonts_;
    WindowList windows_;
    std::unique_ptr<Seat> seat_;
    Clipboard clipboard_;
    sound::AlertSound alertSound_;
    ws::TimerQueue timers_;
    AppWindow* appWindow_ = nullptr;
    bool connectionLost_ = false;
};

}  // namespace wayland
