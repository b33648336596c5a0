/*
 * Draws a line of UTF-8 text into a premultiplied 32-bit buffer. Font::Shape places the glyphs,
 * FreeType renders each in turn, and each pixel's coverage scales the colour before it is blended
 * over what is there. Pixels outside the buffer are skipped, so text may start or end beyond its
 * edges.
 */
#include <algorithm>

#include "vcl/ws/text/text.h"

namespace text {

namespace {

// The glyph's coverage (0..255) at column x of a rendered row.
unsigned Coverage(const FT_Bitmap& bitmap, const unsigned char* row, int x) {
    // One bit per pixel, leftmost highest: x = 10 tests 0x20 in byte 1.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    return row[x];
}

// Source over destination, both premultiplied, per channel.
std::uint32_t Over(std::uint32_t dst, std::uint32_t src) {
    // Half red 0x80800000 over white gives inverse 127 and the result 0xFFFF7F7F.
    const std::uint32_t inverse = 255 - (src >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
        out |= std::min<std::uint32_t>(255, s + (d * inverse + 127) / 255) << shift;
    }
    return out;
}

// The colour at a coverage, premultiplied.
std::uint32_t Premultiplied(std::uint32_t argb, unsigned coverage) {
    // Adding 127 rounds to nearest: 0xFFFF0000 at coverage 128 becomes 0x80800000.
    const std::uint32_t alpha = ((argb >> 24) * coverage + 127) / 255;
    const auto channel = [&](int shift) { return ((((argb >> shift) & 0xFF) * alpha + 127) / 255) << shift; };
    return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

void DrawText(Argb32Buffer& buffer, int x, int y, std::string_view utf8, const Font& font,
              std::uint32_t argb) {
    const int baseline = y + font.ascent();
    for (const PlacedGlyph& glyph : font.Shape(utf8)) {
        // Faces of several sizes share one FT_Face; ft() makes this glyph's size the active one,
        // so it must come before the load.
        FT_Face face = glyph.face->ft();
        if (FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int left = x + glyph.x + slot->bitmap_left, top = baseline - slot->bitmap_top;
        for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
            const int py = top + row;
            if (py < 0 || py >= buffer.height) continue;
            const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
            // The stride counts bytes, not pixels, hence the step through a byte pointer.
            auto* target = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(buffer.pixels) +
                                                            static_cast<std::ptrdiff_t>(py) * buffer.stride);
            for (int col = 0; col < static_cast<int>(bitmap.width); ++col) {
                const int px = left + col;
                if (px < 0 || px >= buffer.width) continue;
                if (const unsigned coverage = Coverage(bitmap, source, col))
                    target[px] = Over(target[px], Premultiplied(argb, coverage));
            }
        }
    }
}

}  // namespace text
