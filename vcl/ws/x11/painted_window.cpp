#include "vcl/ws/x11/painted_window.h"

namespace x11 {

PaintedWindow::PaintedWindow(Kind kind, Connection& connection, WindowList& windows, ws::WindowEvents& events,
                             const ws::Rect& bounds, long eventMask)
    : Toplevel(kind, connection, windows, events, bounds, eventMask | ExposureMask),
      buffer_(connection, id()) {}

void PaintedWindow::Handle(const XEvent& event) {
    if (event.type != Expose) return Toplevel::Handle(event);
    if (event.xexpose.count != 0) return;
    if (dirty_) {
        Repaint();
    } else {
        buffer_.Present();
        paintedAt_ = std::chrono::steady_clock::now();
    }
}

void PaintedWindow::PaintIfDirty() {
    if (dirty_ && shown()) Repaint();
}

bool PaintedWindow::AwaitsFirstPaint() const {
    return !withdrawn() && !iconic() && paintedAt_ < mapRequestedAt();
}

void PaintedWindow::Repaint() {
    dirty_ = false;
    paintedAt_ = std::chrono::steady_clock::now();
    PaintBuffer();
    buffer_.Present();
}

}  // namespace x11
