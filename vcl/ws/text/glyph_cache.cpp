#include "vcl/ws/text/glyph_cache.h"

#include <algorithm>
#include <vector>

#include "vcl/exceptions.h"

namespace text {

namespace {

// The glyph's coverage as an a8 picture (pixman wants rows of whole words); a glyph without
// pixels (a space) is one transparent pixel, so that it is cached like any other.
PixmanImage Coverage(const FT_Bitmap& bitmap, std::vector<std::uint32_t>& bits) {
    const int width = std::max(1, static_cast<int>(bitmap.width));
    const int height = std::max(1, static_cast<int>(bitmap.rows));
    const int stride = (width + 3) / 4 * 4;
    bits.assign(static_cast<std::size_t>(stride / 4 * height), 0);
    auto* target = reinterpret_cast<unsigned char*>(bits.data());
    for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
        const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
        for (int col = 0; col < static_cast<int>(bitmap.width); ++col) {
            const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
            target[row * stride + col] =
                mono ? ((source[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0) : source[col];
        }
    }
    return PixmanImage(pixman_image_create_bits(PIXMAN_a8, width, height, bits.data(), stride));
}

// pixman's keys are untyped pointers it only compares: the face at its size, and the glyph.
void* FaceKey(const Face& face) { return const_cast<Face*>(&face); }
void* GlyphKey(unsigned index) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index)); }

}  // namespace

pixman_color_t PixmanColor(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    // 8 bits to pixman's 16, premultiplied on the way.
    const auto channel = [alpha](std::uint32_t value) {
        return static_cast<std::uint16_t>((value * alpha + 127) / 255 * 0x101);
    };
    return {channel((argb >> 16) & 0xFF), channel((argb >> 8) & 0xFF), channel(argb & 0xFF),
            static_cast<std::uint16_t>(alpha * 0x101)};
}

GlyphCache::GlyphCache() : cache_(pixman_glyph_cache_create()) {
    if (cache_ == nullptr) throw EOutOfResources(AnsiString::FromUtf8("No memory for the glyph cache"));
}

GlyphCache::~GlyphCache() { pixman_glyph_cache_destroy(cache_); }

const void* GlyphCache::Render(const Face& face, unsigned index) {
    FT_Face ft = face.ft();
    const bool loaded = FT_Load_Glyph(ft, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0;
    const FT_GlyphSlot slot = ft->glyph;
    FT_Bitmap empty{};
    const bool usable = loaded && (slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ||
                                   slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO);
    std::vector<std::uint32_t> bits;
    const PixmanImage coverage = Coverage(usable ? slot->bitmap : empty, bits);
    if (!coverage) return nullptr;
    return pixman_glyph_cache_insert(cache_, FaceKey(face), GlyphKey(index), usable ? -slot->bitmap_left : 0,
                                     usable ? slot->bitmap_top : 0, coverage.get());
}

void GlyphCache::Draw(pixman_image_t* picture, int x, int y, std::string_view utf8, const Font& font,
                      std::uint32_t argb) {
    const std::vector<PlacedGlyph> placed = font.Shape(utf8);
    if (placed.empty()) return;
    std::vector<pixman_glyph_t> glyphs;
    glyphs.reserve(placed.size());
    const int baseline = y + font.ascent();
    // Thawed, the cache lets go of glyphs it has too many of; thawed however the drawing ends,
    // or it would grow without end.
    struct Frozen {
        pixman_glyph_cache_t* cache;
        explicit Frozen(pixman_glyph_cache_t* c) : cache(c) { pixman_glyph_cache_freeze(cache); }
        ~Frozen() { pixman_glyph_cache_thaw(cache); }
        Frozen(const Frozen&) = delete;
        Frozen& operator=(const Frozen&) = delete;
    } frozen(cache_);
    for (const PlacedGlyph& glyph : placed) {
        const void* rendered = pixman_glyph_cache_lookup(cache_, FaceKey(*glyph.face), GlyphKey(glyph.index));
        if (rendered == nullptr) rendered = Render(*glyph.face, glyph.index);
        if (rendered != nullptr) glyphs.push_back({x + glyph.x, baseline, rendered});
    }
    const pixman_color_t color = PixmanColor(argb);
    if (const PixmanImage source{pixman_image_create_solid_fill(&color)})
        pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, source.get(), picture, 0, 0, 0, 0, cache_,
                                        static_cast<int>(glyphs.size()), glyphs.data());
}

}  // namespace text
