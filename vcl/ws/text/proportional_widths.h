// The proportional widths a face offers as an alternative ('palt' in its GPOS table): CJK faces
// whose kana and punctuation are full-width by default carry them, and a proportional Japanese
// face (the kind the layout names) has those widths by default.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <span>

namespace text {

// How a glyph's pen position and advance change, in font units.
struct WidthAdjustment {
    int placement = 0;
    int advance = 0;
};

// The face's adjustments by glyph; empty when it has none or its table is malformed.
std::map<unsigned, WidthAdjustment> ProportionalWidths(FT_Face face);
// The same from the bytes of a GPOS table, which come from the font file as they are.
std::map<unsigned, WidthAdjustment> ProportionalWidths(std::span<const unsigned char> gpos);

}  // namespace text
