#include "vcl/ws/x11/fonts.h"

#include <vector>

namespace x11 {

FontCache::~FontCache() {
    for (auto& [face, xft] : xft_)
        if (xft != nullptr) XftFontClose(connection_.display(), xft);
}

ws::Size FontCache::Extent(const text::Font& font, const std::string& utf8) const {
    return {font.Advance(utf8), font.height()};
}

void FontCache::Draw(XftDraw* draw, const XftColor* color, int x, int y, const std::string& utf8,
                     const text::Font& font) {
    std::vector<XftGlyphFontSpec> specs;
    const int baseline = y + font.ascent();
    for (const text::PlacedGlyph& glyph : font.Shape(utf8))
        if (XftFont* xft = XftFor(*glyph.face))
            specs.push_back(
                {xft, glyph.index, static_cast<short>(x + glyph.x), static_cast<short>(baseline)});
    XftDrawGlyphFontSpec(draw, color, specs.data(), static_cast<int>(specs.size()));
}

// Xft draws with the layer's own FreeType face, with the rendering options the user set for
// the display (Xft resources) where fontconfig left them open.
XftFont* FontCache::XftFor(const text::Face& face) {
    if (auto it = xft_.find(&face); it != xft_.end()) return it->second;
    FcPattern* pattern = FcPatternDuplicate(face.pattern());
    XftDefaultSubstitute(connection_.display(), connection_.screen(), pattern);
    XftFont* xft = XftFontOpenPattern(connection_.display(), pattern);  // owns `pattern` on success
    if (xft == nullptr) FcPatternDestroy(pattern);
    return xft_.emplace(&face, xft).first->second;
}

}  // namespace x11
