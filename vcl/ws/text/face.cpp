#include <cmath>

#include "vcl/ws/text/text.h"

namespace text {

// Sized as Xft sizes a face it is given, so that both can use it without resizing it.
Face::Face(FT_Face ft, FcPattern* pattern, std::string family)
    : ft_(ft), pattern_(pattern), family_(std::move(family)) {
    FcPatternGetDouble(pattern_, FC_PIXEL_SIZE, 0, &pixelSize_);
    const auto size = static_cast<FT_F26Dot6>(std::lround(pixelSize_ * 64));
    FT_New_Size(ft_, &size_);
    FT_Activate_Size(size_);
    FT_Set_Char_Size(ft_, size, size, 0, 0);
    // Xft opens a file of its own when the pattern names one.
    FcPatternDel(pattern_, FC_FILE);
    FcPatternDel(pattern_, FC_INDEX);
    FcPatternDel(pattern_, FC_FT_FACE);
    FcPatternAddFTFace(pattern_, FC_FT_FACE, ft_);
}

Face::~Face() {
    FcPatternDestroy(pattern_);
    FT_Done_Size(size_);
}

void Face::ActivateSize() const { FT_Activate_Size(size_); }

FT_Face Face::ft() const {
    ActivateSize();
    return ft_;
}

unsigned Face::GlyphIndex(char32_t ch) const { return FT_Get_Char_Index(ft_, ch); }

// Unhinted advances, as the light hinting desktops ask for keeps them, kept for the repaints
// to come. The table of proportional widths is read on first use: only proportional requests
// need it.
Face::Placement Face::Place(unsigned glyph, bool proportional) const {
    auto& placements = placements_[proportional ? 1 : 0];
    if (auto it = placements.find(glyph); it != placements.end()) return it->second;
    FT_Fixed advance = 0;  // 16.16 pixels
    FT_Get_Advance(ft(), glyph, FT_LOAD_NO_HINTING, &advance);
    Placement placement{0, advance >> 10};
    if (!proportional) return placements.emplace(glyph, placement).first->second;
    if (!proportionalWidths_) proportionalWidths_ = ProportionalWidths(ft_);
    if (auto it = proportionalWidths_->find(glyph); it != proportionalWidths_->end()) {
        const double unitsTo26Dot6 = pixelSize_ * 64 / ft_->units_per_EM;
        placement.offset = std::lround(it->second.placement * unitsTo26Dot6);
        placement.advance += std::lround(it->second.advance * unitsTo26Dot6);
    }
    return placements.emplace(glyph, placement).first->second;
}

}  // namespace text
