// A top-level window that paints itself into a back buffer and shows it from there: an Expose
// copies the buffer, or repaints it first when something was invalidated meanwhile.
#pragma once

#include "vcl/ws/x11/back_buffer.h"
#include "vcl/ws/x11/toplevel.h"

namespace x11 {

class PaintedWindow : public Toplevel {
public:
    void Handle(const XEvent& event) override;
    void PaintIfDirty() override;
    bool AwaitsFirstPaint() const override;

protected:
    PaintedWindow(Kind kind, Connection& connection, WindowList& windows, ws::WindowEvents& events,
                  const ws::Rect& bounds, long eventMask);

    void MarkDirty() { dirty_ = true; }
    BackBuffer& buffer() { return buffer_; }
    // Draws the whole window into the back buffer.
    virtual void PaintBuffer() = 0;

private:
    void Repaint();

    bool dirty_ = true;
    std::chrono::steady_clock::time_point paintedAt_;
    BackBuffer buffer_;
};

}  // namespace x11
