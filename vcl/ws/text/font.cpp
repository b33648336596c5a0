#include "vcl/utf8.h"
#include "vcl/ws/text/font_properties.h"
#include "vcl/ws/text/text.h"

namespace text {

namespace {

// The character at s[pos] and its length; a malformed byte stands for U+FFFD.
std::pair<char32_t, std::size_t> Decode(std::string_view s, std::size_t pos) {
    const std::size_t n = utf8::SequenceLength(s, pos);
    if (n == 0) return {U'\uFFFD', 1};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    if (n == 1) return {byte(0), 1};
    char32_t ch = byte(0) & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) ch = (ch << 6) | (byte(i) & 0x3F);
    return {ch, n};
}

}  // namespace

Font::Font(FontLibrary& library, Named named, bool substitute, bool proportional)
    : library_(library), named_(std::move(named)), substitute_(substitute), proportional_(proportional) {}

Font::~Font() {
    if (fallbacks_ != nullptr) FcFontSetDestroy(fallbacks_);
    if (request_ != nullptr) FcPatternDestroy(request_);
}

const Face& Font::face() const {
    if (face_ == nullptr) library_.Choose(*this);
    return *face_;
}

std::vector<PlacedGlyph> Font::Shape(std::string_view utf8) const {
    std::vector<PlacedGlyph> glyphs;
    Lay(utf8, &glyphs);
    return glyphs;
}

int Font::Advance(std::string_view utf8) const { return Lay(utf8, nullptr); }

// The pen moves in 26.6 pixels, so that rounding does not add up along a line.
int Font::Lay(std::string_view utf8, std::vector<PlacedGlyph>* glyphs) const {
    long pen = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto [ch, n] = Decode(utf8, pos);
        pos += n;
        if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) continue;
        const Face& face = FaceFor(ch);
        const unsigned index = face.GlyphIndex(ch);
        const Face::Placement placement = face.Place(index, proportional_);
        if (glyphs != nullptr)
            glyphs->push_back({&face, index, static_cast<int>((pen + placement.offset + 32) >> 6)});
        pen += placement.advance;
    }
    return static_cast<int>((pen + 32) >> 6);
}

// The main face if it has the character; else the first installed face fontconfig sorts for
// the request that has it; else the built-in face; else the main face's "missing" glyph.
const Face& Font::FaceFor(char32_t ch) const {
    const Face& main = face();
    if (main.GlyphIndex(ch) != 0) return main;
    if (auto it = fallbackFor_.find(ch); it != fallbackFor_.end()) return *it->second;
    const double pixelSize = main.pixelSize();
    if (fallbacks_ == nullptr) {
        FcResult result = FcResultNoMatch;
        fallbacks_ = FcFontSort(nullptr, request_, FcTrue, nullptr, &result);
    }
    const Face* found = nullptr;
    for (int i = 0; fallbacks_ != nullptr && i < fallbacks_->nfont && found == nullptr; ++i) {
        FcPattern* candidate = fallbacks_->fonts[i];
        FcCharSet* chars = nullptr;
        if (IsColorFont(candidate) ||
            FcPatternGetCharSet(candidate, FC_CHARSET, 0, &chars) != FcResultMatch ||
            !FcCharSetHasChar(chars, ch))
            continue;
        const Face* face = library_.OpenFace(FcFontRenderPrepare(nullptr, request_, candidate), pixelSize);
        if (face != nullptr && face->GlyphIndex(ch) != 0) found = face;
    }
    if (found == nullptr) {
        const Face& builtIn = library_.BuiltInFace(pixelSize);
        found = builtIn.GlyphIndex(ch) != 0 ? &builtIn : &main;
    }
    fallbackFor_.emplace(ch, found);
    return *found;
}

}  // namespace text
