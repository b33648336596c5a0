/*
 * Builds the off-screen bitmap that a frame is painted into and carries out the drawing calls on
 * it. Fills and text go through GDI on the buffer's DC, while images are written straight into the
 * bitmap's memory, so both end up in the same pixels. The canvas only refers to its buffer, which
 * has to outlive it.
 */
#include "vcl/ws/win32/canvas.h"

#include <algorithm>

#include "vcl/ws/win32/font.h"
#include "vcl/ws/win32/text.h"

namespace win32 {

namespace {

// COLORREF keeps red in the low byte, so 0x112233 becomes 0x00332211.
COLORREF ToColorRef(ws::Rgb rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

BackBuffer::BackBuffer(HDC reference, ws::Size size) : size_(size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // A client area may be empty, yet a DIB section needs at least one pixel each way; size_ keeps
    // the size asked for.
    info.bmiHeader.biWidth = std::max(size.width, 1);
    info.bmiHeader.biHeight = -std::max(size.height, 1);  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_.reset(CreateCompatibleDC(reference));
    bitmap_.reset(CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Leaves selection_ empty, which is how Valid() reports the failure.
    if (!dc_ || !bitmap_) return;
    pixels_ = static_cast<std::uint32_t*>(bits);
    selection_.emplace(dc_.get(), bitmap_.get());
}

// An opaque, empty ExtTextOut fills with the background colour and needs no brush.
void GdiCanvas::FillRect(const ws::Rect& rect, ws::Rgb color) {
    const RECT r{rect.left, rect.top, rect.Right(), rect.Bottom()};
    SetBkColor(buffer_.Dc(), ToColorRef(color));
    ExtTextOutW(buffer_.Dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void GdiCanvas::TextOut(int x, int y, const AnsiString& text, const ws::Font& font, ws::Rgb color) {
    const std::wstring wide = Wide(text);
    Selection selection(buffer_.Dc(), static_cast<const GdiFont&>(font).Handle());
    SetTextAlign(buffer_.Dc(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetTextColor(buffer_.Dc(), ToColorRef(color));
    SetBkMode(buffer_.Dc(), TRANSPARENT);
    TextOutW(buffer_.Dc(), x, y, wide.data(), static_cast<int>(wide.size()));
}

// The DIB's pixels are 0x00RRGGBB words, the image's too: opaque ones are copied as they are.
void GdiCanvas::Draw(int x, int y, const ws::Image& image) {
    // GDI may still hold batched fills and text, which would otherwise land on top of the image.
    GdiFlush();
    const ws::Size size = buffer_.Size();
    // Skips what hangs off the top or left: with y = -3 the first image row read is 3, and it
    // lands on buffer row 0.
    for (int row = std::max(0, -y); row < image.height && y + row < size.height; ++row) {
        for (int col = std::max(0, -x); col < image.width && x + col < size.width; ++col) {
            const std::uint32_t argb = image.At(col, row);
            if ((argb >> 24) != 0) buffer_.Pixels()[(y + row) * size.width + (x + col)] = argb & 0xFFFFFF;
        }
    }
}

}  // namespace win32
