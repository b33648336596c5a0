#include "vcl/ws/win32/built_in_face.h"

#include <cwchar>
#include <optional>
#include <string_view>
#include <vector>

#include "vcl/ws/win32/resources.h"

namespace win32 {

namespace {

// The name the build gives the face, its own so that no installed face is taken for it.
constexpr wchar_t kFamily[] = L"" BUILT_IN_FACE_FAMILY;
static_assert(sizeof kFamily / sizeof kFamily[0] <= LF_FACESIZE);
// Kana, kanji and the full-width forms and punctuation of Japanese text all lie from here up.
constexpr wchar_t kFirstJapanese = 0x3000;

LOGFONTW WithBuiltInFace(LOGFONTW description) {
    // Any charset: a charset the face does not claim would make the mapper pass it over.
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::wcscpy(description.lfFaceName, kFamily);
    return description;
}

// Whether any installed face is a Japanese one (our own private face is not listed). Where one
// is, the font mapper and the system's font linking draw Japanese from it: a face chosen for a
// font may lack the kana and still show them linked from another.
int CALLBACK StopAtFirst(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) { return 0; }

bool SystemHasJapanese(HDC dc) {
    LOGFONTW wanted{};
    wanted.lfCharSet = SHIFTJIS_CHARSET;
    return EnumFontFamiliesExW(dc, &wanted, StopAtFirst, 0, 0) == 0;
}

}  // namespace

BuiltInFace::BuiltInFace() : dc_(CreateCompatibleDC(nullptr)) {
    const std::optional<std::string_view> data = FindModuleData("FALLBACKFACE");
    if (!data || !dc_ || SystemHasJapanese(dc_.get())) return;
    DWORD faces = 0;
    // The resource is part of the mapped image, which outlives the face.
    added_ = AddFontMemResourceEx(const_cast<char*>(data->data()), static_cast<DWORD>(data->size()), nullptr,
                                  &faces);
    if (added_ == nullptr) return;

    LOGFONTW description{};
    description.lfHeight = -16;
    description = WithBuiltInFace(description);
    const UniqueFont font(CreateFontIndirectW(&description));
    if (!font) return;
    Selection selection(dc_.get(), font.get());
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc_.get(), LF_FACESIZE, face);
    if (std::wcscmp(face, kFamily) != 0) return;
    const DWORD size = GetFontUnicodeRanges(dc_.get(), nullptr);
    if (size == 0) return;
    std::vector<DWORD> buffer((size + sizeof(DWORD) - 1) / sizeof(DWORD));
    auto* ranges = reinterpret_cast<GLYPHSET*>(buffer.data());
    if (GetFontUnicodeRanges(dc_.get(), ranges) == 0) return;
    for (DWORD i = 0; i < ranges->cRanges; ++i) {
        const WCRANGE& range = ranges->ranges[i];
        for (unsigned c = range.wcLow; c < range.wcLow + range.cGlyphs; ++c)
            if (c >= kFirstJapanese) japanese_ += static_cast<wchar_t>(c);
    }
}

BuiltInFace::~BuiltInFace() {
    if (added_ != nullptr) RemoveFontMemResourceEx(added_);
}

UniqueFont BuiltInFace::CreateFont(const LOGFONTW& description) const {
    UniqueFont chosen(CreateFontIndirectW(&description));
    if (japanese_.empty() || !chosen || HasJapanese(chosen.get())) return chosen;
    const LOGFONTW builtIn = WithBuiltInFace(description);
    UniqueFont font(CreateFontIndirectW(&builtIn));
    return font ? std::move(font) : std::move(chosen);
}

// The glyphs of the face itself: what the system's font linking might add is not counted.
bool BuiltInFace::HasJapanese(HFONT font) const {
    Selection selection(dc_.get(), font);
    std::vector<WORD> glyphs(japanese_.size());
    if (GetGlyphIndicesW(dc_.get(), japanese_.c_str(), static_cast<int>(japanese_.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return false;
    for (WORD glyph : glyphs)
        if (glyph == 0xFFFF) return false;
    return true;
}

}  // namespace win32
