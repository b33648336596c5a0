#include "vcl/ws/x11/fonts.h"

#include <vector>

namespace x11 {

FontCache::~FontCache() {
    for (auto& [face, xft] : xft_) XftFontClose(connection_.display(), xft);
}

void FontCache::Draw(XftDraw* draw, const XftColor* color, int x, int y, const std::string& utf8,
                     const text::Font& font) {
    const int baseline = y + font.ascent();
    const std::vector<text::PlacedGlyph> glyphs = font.Shape(utf8);
    // A run of glyphs of one face at a time: Xft renders with the face at the size made active.
    for (std::size_t start = 0, end = 0; start < glyphs.size(); start = end) {
        const text::Face& face = *glyphs[start].face;
        std::vector<XftGlyphSpec> specs;
        for (end = start; end < glyphs.size() && glyphs[end].face == &face; ++end)
            specs.push_back(
                {glyphs[end].index, static_cast<short>(x + glyphs[end].x), static_cast<short>(baseline)});
        XftFont* xft = XftFor(face);
        face.ActivateSize();
        if (xft != nullptr) XftDrawGlyphSpec(draw, color, xft, specs.data(), static_cast<int>(specs.size()));
    }
}

// Xft draws with the layer's own FreeType face, with the rendering options the user set for
// the display (Xft resources) where fontconfig left them open. A font Xft could not open is
// not remembered: it is asked for again at the next text drawn in the face.
// Xft is given glyphs, never characters, so it is told the face has none: from the characters a
// face has, Xft builds a table for mapping them at every size it opens, which for a Japanese
// face (some ten thousand) costs as much as the rest of opening it.
XftFont* FontCache::XftFor(const text::Face& face) {
    if (auto it = xft_.find(&face); it != xft_.end()) return it->second;
    FcPattern* pattern = FcPatternDuplicate(face.pattern());
    FcPatternDel(pattern, FC_CHARSET);
    FcCharSet* none = FcCharSetCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, none);
    FcCharSetDestroy(none);
    XftDefaultSubstitute(connection_.display(), connection_.screen(), pattern);
    face.ActivateSize();
    XftFont* xft = XftFontOpenPattern(connection_.display(), pattern);  // owns `pattern` on success
    if (xft == nullptr) {
        FcPatternDestroy(pattern);
        return nullptr;
    }
    return xft_.emplace(&face, xft).first->second;
}

}  // namespace x11
