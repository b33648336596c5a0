// The X11 window system: Xlib windows and events, Xft text, XRandR monitors, the keyboard by
// xkbcommon-x11, the XKB bell, the CLIPBOARD selection and the launch's startup notification.
#pragma once

#include "vcl/ws/linux/linux_backend.h"
#include "vcl/ws/x11/clipboard.h"
#include "vcl/ws/x11/connection.h"
#include "vcl/ws/x11/fonts.h"
#include "vcl/ws/x11/keyboard.h"
#include "vcl/ws/x11/startup_notification.h"
#include "vcl/ws/x11/toplevel.h"

namespace x11 {

// Throws std::runtime_error with a one-line reason when there is no usable display.
std::unique_ptr<ws::Backend> OpenX11Backend();

class X11Backend : public linux_ws::LinuxBackend {
public:
    X11Backend();
    ~X11Backend() override;

    int PixelsPerInch() override { return connection_.PixelsPerInch(); }

    std::unique_ptr<ws::Window> CreateAppWindow(ws::WindowEvents& events) override;
    std::unique_ptr<ws::Window> CreateFormWindow(ws::Window& owner, ws::WindowEvents& events) override;
    std::unique_ptr<ws::Window> CreateMessageWindow(const ws::MessageSpec& message, ws::Window* owner,
                                                    ws::WindowEvents& events) override;

    void Beep() override;
    bool SetClipboardText(const AnsiString& text) override;

private:
    bool DispatchPending() override;
    void PaintDirtyWindows() override { windows_.PaintDirty(); }
    bool AwaitsFirstPaint() const override { return windows_.AnyAwaitsFirstPaint(); }
    linux_ws::Flushed Flush() override;
    // Xlib may already hold events read during an earlier round trip; the socket says nothing
    // about those, so the queue is emptied before sleeping on it.
    bool PrepareToWait() override { return XPending(connection_.display()) == 0; }
    int fd() const override { return ConnectionNumber(connection_.display()); }
    // Xlib reads the socket itself, at the next look at its queue.
    bool FinishWait(bool) override { return !connection_.lost(); }
    std::string TakeError() override { return connection_.TakeError(); }
    void OnIdle() override;
    void Dispatch(const XEvent& event);

    Connection connection_;
    StartupNotification startup_;
    FontCache xft_;
    Keyboard keyboard_;
    WindowList windows_;
    Clipboard clipboard_;
    ::Window appWindow_ = None;
};

}  // namespace x11
