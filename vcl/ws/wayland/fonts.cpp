/*
 * Turns a requested family, charset and height into an open FreeType face, then measures and draws
 * UTF-8 text with it. Get and MessageFont work out a pixel size and pass it to Open, which asks
 * fontconfig for a file and caches the result under the request. Extent and Draw decode the text
 * alike and add up the same advances in 1/64 pixel, so the measured width agrees with what is
 * drawn. Callers keep references into the cache, so its entries must stay in place as long as the
 * object lives.
 */
#include "vcl/ws/wayland/fonts.h"

#include <fontconfig/fontconfig.h>

#include <cmath>

#include "vcl/exceptions.h"
#include "vcl/utf8.h"
#include <vector>

namespace wayland {

namespace {

constexpr int kShiftJisCharset = 128;
constexpr int kDefaultCharset = 1;

// The default charset counts as Japanese too, so a plain request also insists on a font that
// covers it.
bool WantsJapanese(int charset) { return charset == kShiftJisCharset || charset == kDefaultCharset; }

bool IsFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    // A font may carry several family names, for instance one per language; the index runs until
    // fontconfig has no more.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
    return false;
}

bool HasJapanese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

// The code points of well-formed UTF-8; a malformed byte is skipped.
std::vector<char32_t> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8::SequenceLength(s, i);
        // Stepping one byte on keeps the loop moving and lets decoding resume at the next
        // well-formed sequence.
        if (n == 0) {
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(s[i]);
        // The mask drops the length bits of the lead byte. For E3 81 82, n is 3 and the mask 0x0F,
        // leaving 3; the two following bytes add six bits each, giving 0xC1 and then 0x3042.
        char32_t code = n == 1 ? lead : lead & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) code = code << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(code);
        i += n;
    }
    return out;
}

}  // namespace

Fonts::Fonts() {
    if (FT_Init_FreeType(&library_) != 0) throw EOutOfResources(AnsiString::FromUtf8("FreeType cannot start"));
}

Fonts::~Fonts() {
    // Faces go first: closing the library frees those still open, and their handles would then
    // dangle.
    for (auto& [key, font] : fonts_) FT_Done_Face(font.face);
    FT_Done_FreeType(library_);
}

const OpenFont& Fonts::Get(const ws::FontSpec& font) {
    const std::string family = font.face.ToUtf8();
    const bool japanese = WantsJapanese(font.charset);
    // A negative height is the em size in pixels and is used as it is; zero stands for 12 pixels.
    if (font.height <= 0) return Open(family, japanese, font.height == 0 ? 12 : -font.height);
    // A positive height is that of the whole cell, ascent plus descent, so the font is opened once
    // to learn its proportions and again scaled to fit. With height 20 and a probe cell of 27, the
    // second size is round(20 * 20 / 27) = 15. Both stay cached.
    const OpenFont& probe = Open(family, japanese, font.height);
    const int cell = probe.Height();
    if (cell <= 0 || cell == font.height) return probe;
    return Open(family, japanese, std::round(font.height * double(font.height) / cell));
}

const OpenFont& Fonts::MessageFont(int pixelsPerInch) {
    // A point is 1/72 inch: 9 points are 12 pixels at 96 pixels per inch and 18 at 144.
    return Open("sans-serif", true, std::round(9.0 * pixelsPerInch / 72));
}

const OpenFont& Fonts::Open(const std::string& family, bool japanese, double pixelSize) {
    const auto key = std::make_tuple(family, japanese, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

    FcPattern* request = FcPatternCreate();
    if (!family.empty()) FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (japanese) FcPatternAddString(request, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddDouble(request, FC_PIXEL_SIZE, pixelSize);
    // Both substitutions must come before matching: they add the configured aliases and fill in
    // defaults the matcher relies on.
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result = FcResultNoMatch;
    FcPattern* chosen = FcFontMatch(nullptr, request, &result);
    // Language is just one criterion of the match, so the best font may still lack Japanese. Then
    // the full sorted list is searched for the nearest one that has it; if none does, chosen stays
    // null and the call ends in the exception below.
    if (chosen != nullptr && japanese && !HasJapanese(chosen)) {
        FcPatternDestroy(chosen);
        chosen = nullptr;
        if (FcFontSet* candidates = FcFontSort(nullptr, request, FcFalse, nullptr, &result)) {
            for (int i = 0; i < candidates->nfont && chosen == nullptr; ++i)
                if (HasJapanese(candidates->fonts[i])) chosen = FcFontRenderPrepare(nullptr, request, candidates->fonts[i]);
            FcFontSetDestroy(candidates);
        }
    }
    FcPatternDestroy(request);
    FcChar8* file = nullptr;
    int index = 0;
    FT_Face face = nullptr;
    if (chosen != nullptr && FcPatternGetString(chosen, FC_FILE, 0, &file) == FcResultMatch) {
        // A collection file holds several faces; the index picks the matched one and stays 0 when
        // the pattern names none.
        FcPatternGetInteger(chosen, FC_INDEX, 0, &index);
        if (FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &face) != 0) face = nullptr;
    }
    // Worked out while the pattern still exists, as is the file name used above. An empty family
    // asked for nothing in particular, so it has no substitute.
    const bool substitute = chosen != nullptr && !family.empty() && !IsFamily(chosen, family);
    if (chosen != nullptr) FcPatternDestroy(chosen);
    if (face == nullptr)
        throw EOutOfResources(AnsiString::FromUtf8("No font can be opened for \"" + family + "\""));
    // At 72 dots per inch a point equals a pixel, so the size in 1/64 point is the pixel size
    // times 64.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72);
    OpenFont open{face, static_cast<int>(std::lround(face->size->metrics.ascender / 64.0)),
                  static_cast<int>(std::lround(-face->size->metrics.descender / 64.0)), substitute};
    // For outline fonts the metrics are taken from the design units and rounded to nearest, since
    // FreeType's scaled ones may already be rounded outwards. An ascender of 880 in an em of 1000
    // at 15 pixels is 13.2, hence 13. The descender is negative below the baseline, so its sign is
    // turned.
    if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
        open.ascent = static_cast<int>(std::lround(pixelSize * face->ascender / face->units_per_EM));
        open.descent = static_cast<int>(std::lround(pixelSize * -face->descender / face->units_per_EM));
    }
    // Map nodes do not move on later insertions, so the reference returned stays valid.
    return fonts_.emplace(key, open).first->second;
}

// Rounds once, at the end: three advances of 480 make 1440, and (1440 + 32) >> 6 is 23 pixels. A
// character that cannot be loaded adds no width.
ws::Size Fonts::Extent(const OpenFont& font, const std::string& utf8) const {
    long width = 0;
    for (const char32_t ch : DecodeUtf8(utf8))
        if (FT_Load_Char(font.face, ch, FT_LOAD_DEFAULT) == 0) width += font.face->glyph->advance.x;
    return {static_cast<int>((width + 32) >> 6), font.Height()};
}

void Fonts::Draw(std::uint32_t* pixels, ws::Size size, int x, int y, const std::string& utf8, const OpenFont& font,
                 ws::Rgb color) const {
    // The pen keeps its 1/64 pixel fraction between glyphs; each glyph is rounded to a whole pixel
    // on its own, so errors do not add up.
    long penX = static_cast<long>(x) * 64;
    const int baseline = y + font.ascent;
    for (const char32_t ch : DecodeUtf8(utf8)) {
        if (FT_Load_Char(font.face, ch, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot glyph = font.face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        // bitmap_top counts upwards from the baseline while rows count downwards, hence the
        // subtraction.
        const int left = static_cast<int>((penX + 32) >> 6) + glyph->bitmap_left, top = baseline - glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int py = top + static_cast<int>(row);
            if (py < 0 || py >= size.height) continue;
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int px = left + static_cast<int>(col);
                const unsigned coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col];
                if (px < 0 || px >= size.width || coverage == 0) continue;
                std::uint32_t& dst = pixels[py * size.width + px];
                const auto mix = [coverage](unsigned under, unsigned over) {
                    // Rounded to nearest: black over white at coverage 128 gives (0 + 255 * 127 +
                    // 127) / 255 = 127. Full coverage gives exactly the text colour.
                    return (over * coverage + under * (255 - coverage) + 127) / 255;
                };
                dst = 0xFF000000u | mix((dst >> 16) & 0xFF, (color >> 16) & 0xFF) << 16 |
                      mix((dst >> 8) & 0xFF, (color >> 8) & 0xFF) << 8 | mix(dst & 0xFF, color & 0xFF);
            }
        }
        penX += glyph->advance.x;
    }
}

}  // namespace wayland
