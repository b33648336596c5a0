#include "vcl/ws/x11/painted_window.h"

namespace x11 {

PaintedWindow::PaintedWindow(Kind kind, Connection& connection, WindowList& windows, ws::WindowEvents& events,
                             const ws::Rect& bounds, long eventMask)
    : Toplevel(kind, connection, windows, events, bounds, eventMask | ExposureMask),
      buffer_(connection, id()) {}

void PaintedWindow::HandleEvent(const XEvent& event) {
    if (event.type != Expose) return Toplevel::HandleEvent(event);
    if (event.xexpose.count == 0) Repaint(/*exposed=*/true);
}

void PaintedWindow::PaintIfDirty() {
    if (dirty() && shown()) Repaint(/*exposed=*/false);
}

void PaintedWindow::Invalidate(const ws::Rect& rect) {
    if (rect.width > 0 && rect.height > 0) damage_.Add(rect.left, rect.top, rect.width, rect.height);
}

bool PaintedWindow::AwaitsFirstPaint() const { return !withdrawn() && !iconic() && !painted(); }

// What waits to be repainted is painted and copied to the window; a window that lost its
// picture (exposed) gets the whole buffer copied.
void PaintedWindow::Repaint(bool exposed) {
    if (!painted()) paintsSinceMap_ = 0;
    NotePainted();
    const bool painting = dirty();
    if (painting) {
        if (!wholeDirty_) buffer_.SetClip(damage_.get());  // the clip is a copy of the region
        wholeDirty_ = false;
        damage_.Clear();
        PaintBuffer();
    }
    if (exposed) buffer_.SetClip(nullptr);
    if (painting || exposed) buffer_.Present();
    buffer_.SetClip(nullptr);
    // The first paint after the window is shown, and the next (the counter's, a second later):
    // by then a compositor shows it, and the program's other windows shown with it (the
    // taskbar entry's, which is to be unseen).
    if (++paintsSinceMap_ <= 2)
        for (linux_ws::DrawnWindow* window : windows_.all())
            static_cast<Toplevel*>(window)->ReassertOpacity();
}

}  // namespace x11
