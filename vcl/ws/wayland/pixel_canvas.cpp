#include "vcl/ws/wayland/pixel_canvas.h"

#include <algorithm>

#include "vcl/ws/linux/font_handle.h"

namespace wayland {

void PixelCanvas::FillRect(const ws::Rect& rect, ws::Rgb color) {
    const int left = std::max(rect.left, 0), right = std::min(rect.Right(), pixels_.size.width);
    const int top = std::max(rect.top, 0), bottom = std::min(rect.Bottom(), pixels_.size.height);
    const std::uint32_t argb = 0xFF000000u | color;
    for (int y = top; y < bottom; ++y)
        std::fill_n(pixels_.data + y * pixels_.size.width + left, std::max(0, right - left), argb);
}

void PixelCanvas::TextOut(int x, int y, const AnsiString& text, const ws::Font& font, ws::Rgb color) {
    TextOutUtf8(x, y, text.ToUtf8(), static_cast<const linux_ws::FontHandle&>(font).font, color);
}

void PixelCanvas::TextOutUtf8(int x, int y, const std::string& utf8, const text::Font& font, ws::Rgb color) {
    text::Argb32Buffer buffer{pixels_.data, pixels_.size.width, pixels_.size.height, pixels_.size.width * 4};
    text::DrawText(buffer, x, y, utf8, font, 0xFF000000u | color);
}

void PixelCanvas::Draw(int x, int y, const ws::Image& image) {
    for (int row = 0; row < image.height; ++row) {
        const int py = y + row;
        if (py < 0 || py >= pixels_.size.height) continue;
        for (int col = 0; col < image.width; ++col) {
            const int px = x + col;
            const std::uint32_t argb = image.At(col, row);
            if (px >= 0 && px < pixels_.size.width && (argb >> 24) != 0)
                pixels_.data[py * pixels_.size.width + px] = 0xFF000000u | (argb & 0xFFFFFF);
        }
    }
}

void ApplyOpacity(Pixels pixels, std::uint8_t alpha) {
    if (alpha == 255) return;
    const std::size_t count =
        static_cast<std::size_t>(pixels.size.width) * static_cast<std::size_t>(pixels.size.height);
    const auto scale = [alpha](std::uint32_t channel) { return (channel * alpha + 127) / 255; };
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels.data[i];
        pixels.data[i] = scale(p >> 24) << 24 | scale((p >> 16) & 0xFF) << 16 | scale((p >> 8) & 0xFF) << 8 |
                         scale(p & 0xFF);
    }
}

}  // namespace wayland
