// The core's painting primitives on a client-side picture: 0xAARRGGBB words, premultiplied,
// as wl_shm's ARGB8888 wants them. Everything is painted opaque; the window's opacity is
// applied to the finished picture, so the whole window, text included, is seen through alike.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/ws/text/text.h"
#include "vcl/ws/window_system.h"

namespace wayland {

struct Pixels {
    std::uint32_t* data;
    ws::Size size;
};

class PixelCanvas : public ws::Canvas {
public:
    explicit PixelCanvas(Pixels pixels) : pixels_(pixels) {}

    ws::Size ClientSize() const override { return pixels_.size; }
    void FillRect(const ws::Rect& rect, ws::Rgb color) override;
    void TextOut(int x, int y, const AnsiString& text, const ws::Font& font, ws::Rgb color) override;
    void Draw(int x, int y, const ws::Image& image) override;

    void TextOutUtf8(int x, int y, const std::string& utf8, const text::Font& font, ws::Rgb color);

private:
    Pixels pixels_;
};

// Multiplies every pixel, colour and alpha alike, by alpha / 255.
void ApplyOpacity(Pixels pixels, std::uint8_t alpha);

}  // namespace wayland
