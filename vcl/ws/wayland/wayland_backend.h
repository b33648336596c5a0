// The Wayland window system: xdg-shell toplevels painted into wl_shm buffers, the seat's
// keyboard and pointer, the seat's selection as the clipboard, the sound server's alert sound,
// the launch's activation token handed back.
//
// Pixels per inch are 96 times the output's scale (whole or fractional, 120 at 1.25): a Wayland
// desktop sets its density by the scale, and the surfaces are painted at that many pixels per
// logical one.
#pragma once

#include <memory>

#include "vcl/ws/linux/linux_backend.h"
#include "vcl/ws/wayland/app_window.h"
#include "vcl/ws/wayland/clipboard.h"
#include "vcl/ws/wayland/connection.h"
#include "vcl/ws/wayland/launch_activation.h"
#include "vcl/ws/wayland/seat.h"
#include "vcl/ws/wayland/toplevel.h"

namespace wayland {

// Throws std::runtime_error with a one-line reason when there is no compositor, or it lacks
// what the program needs.
std::unique_ptr<ws::Backend> OpenWaylandBackend();

class WaylandBackend : public linux_ws::LinuxBackend {
public:
    WaylandBackend();

    int PixelsPerInch() override { return (96 * connection_.Scale120() + 60) / 120; }

    std::unique_ptr<ws::Window> CreateAppWindow(ws::WindowEvents& events) override;
    std::unique_ptr<ws::Window> CreateFormWindow(ws::Window& owner, ws::WindowEvents& events) override;
    std::unique_ptr<ws::Window> CreateMessageWindow(const ws::MessageSpec& message, ws::Window* owner,
                                                    ws::WindowEvents& events) override;

    // The sound server's alert sound. Wayland has no bell of its own: without a server, nothing
    // is heard.
    void Beep() override;
    bool SetClipboardText(const AnsiString& text) override;

private:
    // Events already read stay in libwayland's queue, where poll cannot see them: the queue is
    // emptied before the loop sleeps, and reading is announced with prepare_read so nothing is
    // read behind its back.
    bool DispatchPending() override;
    void PaintDirtyWindows() override;
    bool AwaitsFirstPaint() const override { return windows_.AnyAwaitsFirstPaint(); }
    linux_ws::Flushed Flush() override;
    bool PrepareToWait() override { return wl_display_prepare_read(connection_.display()) == 0; }
    int fd() const override { return wl_display_get_fd(connection_.display()); }
    // With libdecor, what comes is read through libdecor_dispatch, which also services what its
    // plugin waits for, and dispatches what it read: the next DispatchPending counts that. Its
    // own descriptor, where it has one besides the connection's, is polled with the others.
    bool FinishWait(bool readable) override;
    std::vector<pollfd> OtherDescriptors() const override;
    void OnOtherDescriptors(const std::vector<pollfd>& polled) override;
    // libdecor's descriptor where it is not the connection's; -1 otherwise.
    int DecorationsFd() const;
    std::string TakeError() override;
    void OnIdle() override;

    Connection connection_;
    LaunchActivation activation_;
    text::GlyphCache glyphs_;
    WindowList windows_;
    std::unique_ptr<Seat> seat_;
    Clipboard clipboard_;
    bool dispatchedByDecorations_ = false;  // events dispatched by libdecor_dispatch since the loop looked
};

}  // namespace wayland
