#include <cmath>

#include "vcl/ws/text/text.h"

namespace text {

// Sized as Xft sizes a face it is given, so that both can use it without resizing it.
Face::Face(FT_Face ft, FcPattern* pattern, std::string family)
    : ft_(ft), pattern_(pattern), family_(std::move(family)) {
    FcPatternGetDouble(pattern_, FC_PIXEL_SIZE, 0, &pixelSize_);
    const auto size = static_cast<FT_F26Dot6>(std::lround(pixelSize_ * 64));
    FT_Set_Char_Size(ft_, size, size, 0, 0);
    // Xft opens a file of its own when the pattern names one.
    FcPatternDel(pattern_, FC_FILE);
    FcPatternDel(pattern_, FC_INDEX);
    FcPatternDel(pattern_, FC_FT_FACE);
    FcPatternAddFTFace(pattern_, FC_FT_FACE, ft_);
}

Face::~Face() {
    FcPatternDestroy(pattern_);
    FT_Done_Face(ft_);
}

unsigned Face::GlyphIndex(char32_t ch) const { return FT_Get_Char_Index(ft_, ch); }

// Unhinted advances, rounded: what the light hinting the desktop asks for keeps.
int Face::Advance(unsigned glyph) const {
    if (auto it = advances_.find(glyph); it != advances_.end()) return it->second;
    FT_Fixed advance = 0;  // 16.16 pixels
    FT_Get_Advance(ft_, glyph, FT_LOAD_TARGET_LIGHT, &advance);
    const int pixels = static_cast<int>((advance + 0x8000) >> 16);
    advances_.emplace(glyph, pixels);
    return pixels;
}

}  // namespace text
