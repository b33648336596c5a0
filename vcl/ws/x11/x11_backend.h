// The X11 window system: Xlib windows and events, Xft text, XRandR monitors, XKB bell, the
// CLIPBOARD selection, and timers kept by the loop on a monotonic clock.
#pragma once

#include "vcl/ws/sound/alert_sound.h"
#include "vcl/ws/timer_queue.h"
#include "vcl/ws/window_system.h"
#include "vcl/ws/x11/clipboard.h"
#include "vcl/ws/x11/connection.h"
#include "vcl/ws/x11/fonts.h"
#include "vcl/ws/x11/top_level_window.h"

namespace x11 {

// Throws std::runtime_error with a one-line reason when there is no usable display.
std::unique_ptr<ws::Backend> OpenX11Backend();

class X11Backend : public ws::Backend {
public:
    X11Backend();
    ~X11Backend() override;

    AnsiString ExecutablePath() override;
    std::optional<std::string> LoadResource(const std::string& name) override;
    ws::ShowRequest StartupShowRequest() override { return ws::ShowRequest::Default; }
    int PixelsPerInch() override { return connection_.PixelsPerInch(); }

    std::unique_ptr<ws::Window> CreateAppWindow(ws::WindowEvents& events) override;
    std::unique_ptr<ws::Window> CreateFormWindow(ws::Window& owner, ws::WindowEvents& events) override;
    std::unique_ptr<ws::Window> CreateMessageWindow(const ws::MessageSpec& message, ws::Window* owner,
                                                    ws::WindowEvents& events) override;

    std::unique_ptr<ws::Font> CreateFont(const ws::FontSpec& font) override;
    ws::Size TextExtent(const ws::Font& font, const AnsiString& text) override;
    bool IsSubstitute(const ws::Font& font) override;

    std::unique_ptr<ws::Timer> CreateTimer(int intervalMs, std::function<void()> onTick) override;
    void WaitAndDispatch() override;

    void Beep() override;
    bool SetClipboardText(const AnsiString& text) override;

private:
    static ws::TimerQueue::TimePoint Now();
    void Dispatch(const XEvent& event);
    void PaintDirtyWindows();

    Connection connection_;
    FontCache fonts_;
    WindowRegistry registry_;
    Clipboard clipboard_;
    sound::AlertSound alertSound_;
    ws::TimerQueue timers_;
    ::Window appWindow_ = None;
};

}  // namespace x11
