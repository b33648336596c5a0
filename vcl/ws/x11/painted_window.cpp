#include "vcl/ws/x11/painted_window.h"

namespace x11 {

PaintedWindow::PaintedWindow(Kind kind, Connection& connection, WindowList& windows, ws::WindowEvents& events,
                             const ws::Rect& bounds, long eventMask)
    : Toplevel(kind, connection, windows, events, bounds, eventMask | ExposureMask),
      buffer_(connection, id()) {}

void PaintedWindow::Handle(const XEvent& event) {
    if (event.type != Expose) return Toplevel::Handle(event);
    if (event.xexpose.count != 0) return;
    if (dirty()) {
        Repaint();
    } else {
        buffer_.Present();
        paintedAt_ = std::chrono::steady_clock::now();
    }
}

void PaintedWindow::PaintIfDirty() {
    if (dirty() && shown()) Repaint();
}

void PaintedWindow::Invalidate(const ws::Rect& rect) {
    if (rect.width > 0 && rect.height > 0) damage_.Add(rect.left, rect.top, rect.width, rect.height);
}

bool PaintedWindow::AwaitsFirstPaint() const {
    return !withdrawn() && !iconic() && paintedAt_ < mapRequestedAt();
}

void PaintedWindow::Repaint() {
    paintedAt_ = std::chrono::steady_clock::now();
    if (!wholeDirty_) buffer_.SetClip(damage_.get());
    wholeDirty_ = false;
    PaintBuffer();
    buffer_.Present();
    buffer_.SetClip(nullptr);
    damage_.Clear();
}

}  // namespace x11
