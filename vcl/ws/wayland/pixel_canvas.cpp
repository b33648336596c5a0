/*
 * Paints a window's picture through pixman, under a clip region that PaintClipped sets before the
 * paint callback runs and takes off afterwards. The callback gets a PixelCanvas over that same
 * picture: fills replace what is there, while images are blended over it. Opacity comes last, in
 * one pass over the clipped pixels, so painting code need not deal with it.
 */
#include "vcl/ws/wayland/pixel_canvas.h"

#include <vector>

#include "vcl/ws/linux/font_handle.h"

namespace wayland {

namespace {

// Edges that only touch do not overlap: a rectangle from 0 to 10 and one starting at 10 give 10 <
// 10, which is false.
bool Overlap(const ws::Rect& a, const ws::Rect& b) {
    return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

}  // namespace

ws::Size PixelCanvas::ClientSize() const {
    return {pixman_image_get_width(picture_), pixman_image_get_height(picture_)};
}

void PixelCanvas::FillRect(const ws::Rect& rect, ws::Rgb color) {
    if (rect.width <= 0 || rect.height <= 0) return;
    const pixman_color_t fill = text::PixmanColor(0xFF000000u | color);
    const pixman_box32_t box{rect.left, rect.top, rect.Right(), rect.Bottom()};
    // SRC replaces the old pixels, alpha included, so a fill also wipes the opacity an earlier
    // paint left in a kept buffer.
    pixman_image_fill_boxes(PIXMAN_OP_SRC, picture_, &fill, 1, &box);
}

void PixelCanvas::TextOut(int x, int y, const AnsiString& text, const ws::Font& font, ws::Rgb color) {
    TextOutUtf8(x, y, text.ToUtf8(), static_cast<const linux_ws::FontHandle&>(font).font, color);
}

void PixelCanvas::TextOutUtf8(int x, int y, const std::string& utf8, const text::Font& font, ws::Rgb color) {
    glyphs_.Draw(picture_, x, y, utf8, font, 0xFF000000u | color);
}

// The image's opaque pixels as a premultiplied picture (its clear ones hold colours pixman
// would otherwise add), laid over the target.
void PixelCanvas::Draw(int x, int y, const ws::Image& image) {
    // Spares the copy for an image the clip would drop whole. The test is against the bounding
    // box, so an image in a gap of the region still goes on to pixman.
    if (!Overlap({x, y, image.width, image.height}, repainted_)) return;
    std::vector<std::uint32_t> pixels(image.argb);
    for (std::uint32_t& p : pixels)
        if ((p >> 24) == 0) p = 0;
    // The picture uses the vector's memory without copying it, so the vector is declared first and
    // outlives it.
    const text::PixmanImage source{
        pixman_image_create_bits(PIXMAN_a8r8g8b8, image.width, image.height, pixels.data(), image.width * 4)};
    if (!source) return;
    pixman_image_composite32(PIXMAN_OP_OVER, source.get(), nullptr, picture_, 0, 0, 0, 0, x, y, image.width,
                             image.height);
}

namespace {

// Multiplies every pixel inside the picture's clip region by alpha / 255.
void ApplyOpacity(pixman_image_t* picture, std::uint8_t alpha) {
    if (alpha == 255) return;
    // Only the alpha counts for the operator below: 128 turns opaque white FFFFFFFF into 80808080,
    // which is still premultiplied.
    const pixman_color_t color = text::PixmanColor(static_cast<std::uint32_t>(alpha) << 24);
    const text::PixmanImage source{pixman_image_create_solid_fill(&color)};
    if (!source) return;
    // Destination in source: each channel times the source's alpha.
    pixman_image_composite32(PIXMAN_OP_IN_REVERSE, source.get(), nullptr, picture, 0, 0, 0, 0, 0, 0,
                             pixman_image_get_width(picture), pixman_image_get_height(picture));
}

}  // namespace

void PaintClipped(pixman_image_t* picture, const Region& region, std::uint8_t alpha, text::GlyphCache& glyphs,
                  const std::function<void(PixelCanvas&)>& paint) {
    pixman_image_set_clip_region32(picture, region.get());
    PixelCanvas canvas(picture, region.Bounds(), glyphs);
    paint(canvas);
    // Runs while the clip is still set: the pixels outside it already carry the opacity of an
    // earlier paint and would be multiplied twice.
    ApplyOpacity(picture, alpha);
    pixman_image_set_clip_region32(picture, nullptr);
}

}  // namespace wayland
