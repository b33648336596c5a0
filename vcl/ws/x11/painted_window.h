// A top-level window that paints itself into a back buffer and shows it from there: an Expose
// copies the buffer, or repaints it first when something was invalidated meanwhile. A repaint
// paints and copies only what was invalidated; a new size repaints the whole window.
#pragma once

#include "vcl/ws/x11/back_buffer.h"
#include "vcl/ws/x11/toplevel.h"

namespace x11 {

class PaintedWindow : public Toplevel {
public:
    void HandleEvent(const XEvent& event) override;
    void PaintIfDirty() override;
    bool AwaitsFirstPaint() const override;
    void Invalidate(const ws::Rect& rect) override;

protected:
    PaintedWindow(Kind kind, Connection& connection, WindowList& windows, ws::WindowEvents& events,
                  const ws::Rect& bounds, long eventMask);

    BackBuffer& buffer() { return buffer_; }
    // Draws the whole window into the back buffer, which keeps it to its clip.
    virtual void PaintBuffer() = 0;

private:
    bool dirty() const { return wholeDirty_ || !damage_.empty(); }
    void Repaint(bool exposed);

    RegionHandle damage_;  // waiting to be repainted, besides wholeDirty_
    int paintsSinceMap_ = 0;
    BackBuffer buffer_;
};

}  // namespace x11
