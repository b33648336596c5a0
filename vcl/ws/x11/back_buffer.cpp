#include "vcl/ws/x11/back_buffer.h"

#include <algorithm>
#include <map>
#include <vector>

#include "vcl/ws/linux/font_handle.h"

namespace x11 {

BackBuffer::BackBuffer(Connection& connection, ::Window window)
    : connection_(connection), window_(window), gc_(connection.display(), window) {
    XSetGraphicsExposures(connection_.display(), gc_.get(), False);
}

void BackBuffer::Resize(ws::Size size) {
    if (size == size_ && pixmap_.get() != None) return;
    size_ = size;
    Display* display = connection_.display();
    draw_ = XftDrawHandle();
    pixmap_ =
        PixmapHandle(display, XCreatePixmap(display, window_, static_cast<unsigned>(std::max(size.width, 1)),
                                            static_cast<unsigned>(std::max(size.height, 1)),
                                            static_cast<unsigned>(connection_.depth())));
    draw_ =
        XftDrawHandle(XftDrawCreate(display, pixmap_.get(), connection_.visual(), connection_.colormap()));
}

void BackBuffer::SetClip(Region region) {
    if (draw_.get() != nullptr) XftDrawSetClip(draw_.get(), region);
    if (region != nullptr)
        XSetRegion(connection_.display(), gc_.get(), region);
    else
        XSetClipMask(connection_.display(), gc_.get(), None);
}

void BackBuffer::Present() {
    if (pixmap_.get() == None) return;
    XCopyArea(connection_.display(), pixmap_.get(), window_, gc_.get(), 0, 0,
              static_cast<unsigned>(size_.width), static_cast<unsigned>(size_.height), 0, 0);
}

void BackBuffer::Fill(const ws::Rect& rect, unsigned long pixel) {
    const XRectangle one{static_cast<short>(rect.left), static_cast<short>(rect.top),
                         static_cast<unsigned short>(rect.width), static_cast<unsigned short>(rect.height)};
    Fill({&one, 1}, pixel);
}

void BackBuffer::Fill(std::span<const XRectangle> rects, unsigned long pixel) {
    // A 32-bit pixel of a 24-bit visual has a byte no colour uses; text drawn through XRender
    // sets it, a fill through XRender clears it. Some compositors read that byte as alpha (kwin
    // under Wayland does, for a window of the program run through X that lost the focus): the
    // fill sets it, as the text does, so the whole window reads as opaque either way.
    const Visual* visual = connection_.visual();
    const unsigned long unused =
        connection_.depth() < 24
            ? 0
            : 0xFFFFFFFFUL & ~(visual->red_mask | visual->green_mask | visual->blue_mask);
    XSetForeground(connection_.display(), gc_.get(), pixel | unused);
    XFillRectangles(connection_.display(), pixmap_.get(), gc_.get(), const_cast<XRectangle*>(rects.data()),
                    static_cast<int>(rects.size()));
}

XftColorHandle BufferCanvas::Color(ws::Rgb rgb) const {
    return XftColorHandle(connection_.display(), connection_.visual(), connection_.colormap(), rgb);
}

void BufferCanvas::FillRect(const ws::Rect& rect, ws::Rgb color) {
    if (rect.width <= 0 || rect.height <= 0) return;
    buffer_.Fill(rect, Color(color).get()->pixel);
}

void BufferCanvas::TextOut(int x, int y, const AnsiString& text, const ws::Font& font, ws::Rgb color) {
    TextOutUtf8(x, y, text.ToUtf8(), static_cast<const linux_ws::FontHandle&>(font).font, color);
}

void BufferCanvas::TextOutUtf8(int x, int y, const std::string& utf8, const text::Font& font, ws::Rgb color) {
    fonts_.Draw(buffer_.draw(), Color(color).get(), x, y, utf8, font);
}

// Runs of equal opaque pixels go as one rectangle each, and the rectangles of one colour as one
// request: a small picture is a handful of requests.
void BufferCanvas::Draw(int x, int y, const ws::Image& image) {
    std::map<std::uint32_t, std::vector<XRectangle>> runs;
    for (int row = 0; row < image.height; ++row) {
        int col = 0;
        while (col < image.width) {
            const std::uint32_t argb = image.At(col, row);
            int end = col + 1;
            while (end < image.width && image.At(end, row) == argb) ++end;
            if ((argb >> 24) != 0)
                runs[argb & 0xFFFFFF].push_back({static_cast<short>(x + col), static_cast<short>(y + row),
                                                 static_cast<unsigned short>(end - col), 1});
            col = end;
        }
    }
    for (const auto& [rgb, rects] : runs) buffer_.Fill(rects, Color(rgb).get()->pixel);
}

}  // namespace x11
