// The core's painting primitives on a client-side picture, composited by pixman: 0xAARRGGBB
// words, premultiplied, as wl_shm's ARGB8888 wants them. Everything is painted opaque; the
// window's opacity is applied to the finished picture, so the whole window, text included, is
// seen through alike. Painting goes only inside the picture's clip region (what is repainted).
#pragma once

#include "vcl/ws/text/pixman_library.h"

#include <cstdint>
#include <functional>
#include <string>

#include "vcl/ws/text/glyph_cache.h"
#include "vcl/ws/text/text.h"
#include "vcl/ws/wayland/region.h"
#include "vcl/ws/window_system.h"

namespace wayland {

class PixelCanvas : public ws::Canvas {
public:
    // repainted: the bounds of the picture's clip region.
    PixelCanvas(pixman_image_t* picture, const ws::Rect& repainted, text::GlyphCache& glyphs)
        : picture_(picture), repainted_(repainted), glyphs_(glyphs) {}

    ws::Size ClientSize() const override;
    void FillRect(const ws::Rect& rect, ws::Rgb color) override;
    void TextOut(int x, int y, const AnsiString& text, const ws::Font& font, ws::Rgb color) override;
    void Draw(int x, int y, const ws::Image& image) override;

    void TextOutUtf8(int x, int y, const std::string& utf8, const text::Font& font, ws::Rgb color);

private:
    pixman_image_t* picture_;
    ws::Rect repainted_;
    text::GlyphCache& glyphs_;
};

// Paints the picture inside the region only, then takes every pixel painted to the window's
// opacity (colour and alpha alike times alpha / 255).
void PaintClipped(pixman_image_t* picture, const Region& region, std::uint8_t alpha, text::GlyphCache& glyphs,
                  const std::function<void(PixelCanvas&)>& paint);

}  // namespace wayland
