#include "vcl/ws/x11/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "vcl/exceptions.h"

namespace x11 {

namespace {

constexpr int kShiftJisCharset = 128;
constexpr int kDefaultCharset = 1;

// DEFAULT_CHARSET means the system's own, and the program's system is a Japanese one.
bool WantsJapanese(int charset) { return charset == kShiftJisCharset || charset == kDefaultCharset; }

bool IsColorFont(FcPattern* font) {
    FcBool color = FcFalse;
    return FcPatternGetBool(font, FC_COLOR, 0, &color) == FcResultMatch && color;
}

// Whether one of the font's family names is the requested one.
bool IsFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
    return false;
}

bool HasJapanese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

// The design ascent and descent at the pixel size, each rounded to the nearest pixel as GDI
// does. FreeType's sized metrics round both outwards, which makes a 12-pixel IPA font 13 high
// where its design says 12, and would scale every layout made for 12.
OpenFont WithMetrics(XftFont* xft, double pixelSize, bool substitute) {
    OpenFont font{xft, xft->ascent, xft->descent, substitute};
    if (FT_Face face = XftLockFace(xft)) {
        if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
            font.ascent = static_cast<int>(std::lround(pixelSize * face->ascender / face->units_per_EM));
            font.descent = static_cast<int>(std::lround(pixelSize * -face->descender / face->units_per_EM));
        }
        XftUnlockFace(xft);
    }
    return font;
}

}  // namespace

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) XftFontClose(connection_.display(), font.xft);
}

const OpenFont& FontCache::Get(const ws::FontSpec& font) {
    const std::string family = font.face.ToUtf8();
    const bool japanese = WantsJapanese(font.charset);
    // Height 0 asks for the system's default size: 9 points at 96 pixels per inch.
    if (font.height <= 0) return Open(family, japanese, font.height == 0 ? 12 : -font.height);
    // A cell height: the em that gives a cell (ascent + descent) of that height.
    const OpenFont& probe = Open(family, japanese, font.height);
    const int cell = probe.Height();
    if (cell <= 0 || cell == font.height) return probe;
    return Open(family, japanese, std::round(font.height * double(font.height) / cell));
}

const OpenFont& FontCache::MessageFont(int pixelsPerInch) {
    return Open("sans-serif", true, std::round(9.0 * pixelsPerInch / 72));
}

// The font fontconfig picks for the request when it has the glyphs the text needs and Xft can
// draw it; otherwise the best of the fonts it sorts for the request that does: a missing face
// falls back to an installed one for the language.
// NOTE: colour fonts are refused: drawing one fails with BadLength on older libXft.
const OpenFont& FontCache::Open(const std::string& family, bool japanese, double pixelSize) {
    const auto key = std::make_tuple(family, japanese, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

    FcPattern* request = FcPatternCreate();
    if (!family.empty())
        FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (japanese) FcPatternAddString(request, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddDouble(request, FC_PIXEL_SIZE, pixelSize);
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    XftDefaultSubstitute(connection_.display(), connection_.screen(), request);

    const auto usable = [japanese](FcPattern* font, bool needGlyphs) {
        return !IsColorFont(font) && (!needGlyphs || !japanese || HasJapanese(font));
    };
    XftFont* opened = nullptr;
    FcResult result = FcResultNoMatch;
    // The common case, and much cheaper than sorting every installed font.
    if (FcPattern* match = FcFontMatch(nullptr, request, &result)) {
        if (usable(match, true))
            opened = XftFontOpenPattern(connection_.display(), match);  // owns `match` then
        if (opened == nullptr) FcPatternDestroy(match);
    }
    if (opened == nullptr) {
        if (FcFontSet* candidates = FcFontSort(nullptr, request, FcFalse, nullptr, &result)) {
            // Two rounds: one with the language's glyphs, then any font rather than none.
            for (int round = 0; round < 2 && opened == nullptr; ++round) {
                for (int i = 0; i < candidates->nfont && opened == nullptr; ++i) {
                    FcPattern* candidate = candidates->fonts[i];
                    if (!usable(candidate, round == 0)) continue;
                    FcPattern* prepared = FcFontRenderPrepare(nullptr, request, candidate);
                    if (prepared == nullptr) continue;
                    opened =
                        XftFontOpenPattern(connection_.display(), prepared);  // owns `prepared` on success
                    if (opened == nullptr) FcPatternDestroy(prepared);
                }
            }
            FcFontSetDestroy(candidates);
        }
    }
    FcPatternDestroy(request);
    if (opened == nullptr)
        throw EOutOfResources(AnsiString::FromUtf8("No font can be opened for \"" + family + "\""));
    const bool substitute = !family.empty() && !IsFamily(opened->pattern, family);
    return fonts_.emplace(key, WithMetrics(opened, pixelSize, substitute)).first->second;
}

ws::Size FontCache::Extent(const OpenFont& font, const std::string& utf8) const {
    XGlyphInfo info{};
    XftTextExtentsUtf8(connection_.display(), font.xft, reinterpret_cast<const FcChar8*>(utf8.data()),
                       static_cast<int>(utf8.size()), &info);
    return {info.xOff, font.Height()};
}

}  // namespace x11
