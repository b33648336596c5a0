// A form's window (the warning screen): frame-less, owned by the taskbar entry, painted by the
// core through a back buffer.
//
// Maximized means covering the whole monitor, panels included: with an EWMH window manager by
// asking it for full screen where it has that state, and for maximized as well (the state is set
// as a property before mapping, since a request about an unmapped window is ignored, and sent as
// a message after); without one by taking the monitor's bounds ourselves. Places count from the
// primary monitor's corner.
#pragma once

#include "vcl/ws/x11/fonts.h"
#include "vcl/ws/x11/painted_window.h"

namespace x11 {

class FormWindow : public PaintedWindow {
public:
    FormWindow(Connection& connection, WindowList& windows, FontCache& fonts, ::Window owner,
               ws::WindowEvents& events);

    void SetBounds(const ws::Rect& bounds) override;
    void Show(ws::WindowState state) override;

    void HandleEvent(const XEvent& event) override;

private:
    void ShowRestored(bool maximized);
    void MoveResize(const ws::Rect& place);
    std::vector<Atom> StateAtoms() const;
    void PaintBuffer() override;

    FontCache& fonts_;
    ws::Rect bounds_;  // the restored place
    ws::Size size_;    // the size the window has now
    bool maximized_ = false;
    bool fullScreen_ = false;
};

}  // namespace x11
