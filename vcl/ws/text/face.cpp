#include <hb-ft.h>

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
    if (hb_ != nullptr) hb_font_destroy(hb_);
    FcPatternDestroy(pattern_);
    FT_Done_Face(ft_);
}

unsigned Face::GlyphIndex(char32_t ch) const { return FT_Get_Char_Index(ft_, ch); }

// Made on first use: most faces only measure and draw what a label needs. Unhinted metrics,
// which the light hinting desktops ask for keeps.
hb_font_t* Face::hb() const {
    if (hb_ == nullptr) hb_ = hb_ft_font_create_referenced(ft_);
    return hb_;
}

}  // namespace text
