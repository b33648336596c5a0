// Text drawn on the client into a pixman picture: each glyph is rendered by FreeType once and
// kept in pixman's glyph cache, so a repaint only composites what is already rendered.
#pragma once

#include "vcl/ws/text/pixman_library.h"

#include <cstdint>
#include <memory>
#include <string_view>

#include "vcl/ws/text/text.h"

namespace text {

// A pixman picture, let go with its owner.
struct PixmanImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;

class GlyphCache {
public:
    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Draws UTF-8 text with its top-left corner at x, y (its baseline at y + font.ascent()) in
    // the colour argb (0xAARRGGBB, straight alpha) over the picture, inside its clip region.
    // The fonts drawn must outlive the cache: their faces key the rendered glyphs.
    void Draw(pixman_image_t* picture, int x, int y, std::string_view utf8, const Font& font,
              std::uint32_t argb);

private:
    // The glyph, rendered and added to the cache; the cache must be frozen.
    const void* Render(const Face& face, unsigned index);

    pixman_glyph_cache_t* cache_;
};

// The solid colour argb (0xAARRGGBB, straight alpha), premultiplied, as pixman takes it.
pixman_color_t PixmanColor(std::uint32_t argb);

}  // namespace text
