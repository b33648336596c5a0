// A window's back buffer: frames are painted into a pixmap and copied to the window, so a
// changing text never shows half-drawn (no flicker). The pixmap keeps its pixels from frame to
// frame: a repaint may paint and copy only the part that changed.
#pragma once

#include "vcl/ws/x11/xlib.h"

#include <span>

#include "vcl/ws/window_system.h"
#include "vcl/ws/x11/connection.h"
#include "vcl/ws/x11/fonts.h"
#include "vcl/ws/x11/x_handles.h"

namespace x11 {

class BackBuffer {
public:
    BackBuffer(Connection& connection, ::Window window);

    // Makes the buffer the given size; its contents are undefined until painted.
    void Resize(ws::Size size);
    ws::Size size() const { return size_; }
    Drawable drawable() const { return pixmap_.get(); }
    XftDraw* draw() const { return draw_.get(); }
    // Limits painting and Present to the region, in the buffer's pixels; null lifts the limit.
    void SetClip(Region region);
    // Copies the frame to the window.
    void Present();
    // Fills rectangles with the pixel of an opaque colour, within the clip.
    void Fill(const ws::Rect& rect, unsigned long pixel);
    void Fill(std::span<const XRectangle> rects, unsigned long pixel);

private:
    Connection& connection_;
    ::Window window_;
    GcHandle gc_;
    ws::Size size_;
    PixmapHandle pixmap_;
    XftDrawHandle draw_;
};

// The core's painting primitives on a back buffer.
class BufferCanvas : public ws::Canvas {
public:
    BufferCanvas(Connection& connection, FontCache& fonts, BackBuffer& buffer)
        : connection_(connection), fonts_(fonts), buffer_(buffer) {}

    ws::Size ClientSize() const override { return buffer_.size(); }
    void FillRect(const ws::Rect& rect, ws::Rgb color) override;
    void TextOut(int x, int y, const AnsiString& text, const ws::Font& font, ws::Rgb color) override;
    void Draw(int x, int y, const ws::Image& image) override;

    void TextOutUtf8(int x, int y, const std::string& utf8, const text::Font& font, ws::Rgb color);

private:
    XftColorHandle Color(ws::Rgb rgb) const;

    Connection& connection_;
    FontCache& fonts_;
    BackBuffer& buffer_;
};

}  // namespace x11
