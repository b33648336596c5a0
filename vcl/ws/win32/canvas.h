// Painting off screen: the core draws into a back buffer, which then goes to the window in
// one copy, so the window never shows a half-painted frame.
#pragma once

#include <cstdint>
#include <optional>

#include "vcl/ws/win32/handles.h"
#include "vcl/ws/window_system.h"

namespace win32 {

// A 32-bit top-down DIB section selected into a memory DC like the reference DC.
class BackBuffer {
public:
    BackBuffer(HDC reference, ws::Size size);
    bool Valid() const { return selection_.has_value(); }
    HDC Dc() const { return dc_.get(); }
    ws::Size Size() const { return size_; }
    // 0x00RRGGBB pixels, row-major; call GdiFlush before touching them after GDI drew.
    std::uint32_t* Pixels() const { return pixels_; }

private:
    ws::Size size_;
    std::uint32_t* pixels_ = nullptr;
    UniqueDc dc_;
    UniqueBitmap bitmap_;
    std::optional<Selection> selection_;  // undone before the bitmap and DC go
};

class GdiCanvas : public ws::Canvas {
public:
    explicit GdiCanvas(const BackBuffer& buffer) : buffer_(buffer) {}
    ws::Size ClientSize() const override { return buffer_.Size(); }
    void FillRect(const ws::Rect& rect, ws::Rgb color) override;
    void TextOut(int x, int y, const AnsiString& text, const ws::Font& font, ws::Rgb color) override;
    void Draw(int x, int y, const ws::Image& image) override;

private:
    const BackBuffer& buffer_;
};

}  // namespace win32
