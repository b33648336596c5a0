#include <cmath>
#include <stdexcept>

#include "vcl/exceptions.h"
#include "vcl/ws/embedded_resources.h"
#include "vcl/ws/text/font_properties.h"
#include "vcl/ws/text/substitutes.h"
#include "vcl/ws/text/text.h"

namespace text {

namespace {

constexpr int kShiftJisCharset = 128;
constexpr int kDefaultCharset = 1;
const auto* const kJapanese = reinterpret_cast<const FcChar8*>("ja");

// DEFAULT_CHARSET means the system's own, and the program's system is a Japanese one.
bool WantsJapanese(int charset) { return charset == kShiftJisCharset || charset == kDefaultCharset; }

const FcChar8* Chars(std::string_view s) { return reinterpret_cast<const FcChar8*>(s.data()); }

// Whether a face of that family is installed (one of a font's names, in any language).
bool ListsFamily(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, Chars(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool installed = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return installed;
}

FcPattern* Request(const std::string& family, bool japanese, double pixelSize) {
    FcPattern* request = FcPatternCreate();
    if (!family.empty()) FcPatternAddString(request, FC_FAMILY, Chars(family));
    if (japanese) FcPatternAddString(request, FC_LANG, kJapanese);
    FcPatternAddDouble(request, FC_PIXEL_SIZE, pixelSize);
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    return request;
}

// fontconfig's choice for the request, ready to render; null when it is a colour font (Xft
// cannot draw those on older libXft) or, for Japanese, lacks the language.
FcPattern* Match(FcPattern* request, bool japanese) {
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, request, &result);
    if (match != nullptr && (IsColorFont(match) || (japanese && !HasJapanese(match)))) {
        FcPatternDestroy(match);
        return nullptr;
    }
    return match;
}

// The best of the fonts fontconfig sorts for the request that has Japanese glyphs.
FcPattern* BestJapanese(FcPattern* request) {
    if (FcPattern* match = Match(request, true)) return match;
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, request, FcFalse, nullptr, &result);
    FcPattern* best = nullptr;
    for (int i = 0; sorted != nullptr && i < sorted->nfont && best == nullptr; ++i)
        if (!IsColorFont(sorted->fonts[i]) && HasJapanese(sorted->fonts[i]))
            best = FcFontRenderPrepare(nullptr, request, sorted->fonts[i]);
    if (sorted != nullptr) FcFontSetDestroy(sorted);
    return best;
}

// The design ascent and descent at the pixel size, each rounded to the nearest pixel as GDI
// does. FreeType's sized metrics round both outwards, which makes a 12-pixel IPA font 13 high
// where its design says 12, and would scale every layout made for 12.
std::pair<int, int> DesignMetrics(FT_Face face, double pixelSize) {
    if (FT_IS_SCALABLE(face) && face->units_per_EM > 0)
        return {static_cast<int>(std::lround(pixelSize * face->ascender / face->units_per_EM)),
                static_cast<int>(std::lround(pixelSize * -face->descender / face->units_per_EM))};
    return {static_cast<int>(face->size->metrics.ascender >> 6),
            static_cast<int>(-face->size->metrics.descender >> 6)};
}

std::string FamilyOf(FcPattern* font) {
    FcChar8* name = nullptr;
    return FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch ? reinterpret_cast<char*>(name)
                                                                          : std::string();
}

}  // namespace

bool IsColorFont(FcPattern* font) {
    FcBool color = FcFalse;
    return FcPatternGetBool(font, FC_COLOR, 0, &color) == FcResultMatch && color;
}

bool HasJapanese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, kJapanese) == FcLangEqual;
}

// Asked once per name: the layout asks for the same faces at several sizes.
bool FontLibrary::IsInstalled(const std::string& family) {
    auto it = installed_.find(family);
    if (it == installed_.end()) it = installed_.emplace(family, ListsFamily(family)).first;
    return it->second;
}

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&ft_) != 0) throw std::runtime_error("FreeType cannot start");
}

FontLibrary::~FontLibrary() {
    fonts_.clear();
    faces_.clear();
    for (auto& [file, face] : files_) FT_Done_Face(face);
    FT_Done_FreeType(ft_);
}

const Font& FontLibrary::Get(const ws::FontSpec& request) {
    const std::string family = request.face.ToUtf8();
    const bool japanese = WantsJapanese(request.charset);
    // Height 0 asks for the system's default size: 9 points at 96 pixels per inch.
    if (request.height <= 0) return Open(family, japanese, request.height == 0 ? 12 : -request.height);
    // A cell height: the em that gives a cell (ascent + descent) of that height.
    const Font& probe = Open(family, japanese, request.height);
    const int cell = probe.height();
    if (cell <= 0 || cell == request.height) return probe;
    return Open(family, japanese, std::round(request.height * double(request.height) / cell));
}

const Font& FontLibrary::MessageFont(int pixelsPerInch) {
    return Open(std::string(kMessageFace), true, std::round(9.0 * pixelsPerInch / 72));
}

const Font& FontLibrary::Open(const std::string& family, bool japanese, double pixelSize) {
    const auto key = std::make_tuple(family, japanese, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return *it->second;

    const bool installed = !family.empty() && IsInstalled(family);
    const Substitution* named = FindSubstitution(family);
    const bool proportional = named != nullptr && named->proportional;
    auto font = std::unique_ptr<Font>(
        new Font(*this, {family, japanese, pixelSize}, !family.empty() && !installed, proportional));
    // A Japanese request the table covers always finds a face, and the table gives its metrics:
    // its stand-in can wait until something is drawn or measured.
    if (installed || named == nullptr || !japanese) {
        Choose(*font);
        std::tie(font->ascent_, font->descent_) = DesignMetrics(font->face_->ft(), pixelSize);
    }
    if (!installed && named != nullptr) {
        font->ascent_ = static_cast<int>(std::lround(pixelSize * named->ascent));
        font->descent_ = static_cast<int>(std::lround(pixelSize * named->descent));
    }
    return *fonts_.emplace(key, std::move(font)).first->second;
}

void FontLibrary::Choose(const Font& font) {
    const auto& [family, japanese, pixelSize] = font.named_;
    const bool installed = !family.empty() && !font.substitute();
    const Substitution* substitution = installed ? nullptr : FindSubstitution(family);
    const auto chosen = [&](FcPattern* request, const Face* face) {
        font.request_ = request;
        font.face_ = face;
    };
    FcPattern* request = nullptr;
    if (installed || !japanese) {
        request = Request(family, japanese, pixelSize);
        if (FcPattern* match = Match(request, false))
            if (const Face* face = OpenFace(match, pixelSize)) return chosen(request, face);
    }
    if (substitution != nullptr) {
        for (std::string_view standIn : substitution->faces) {
            if (!IsInstalled(std::string(standIn))) continue;
            FcPattern* standInRequest = Request(std::string(standIn), japanese, pixelSize);
            if (FcPattern* match = Match(standInRequest, japanese))
                if (const Face* face = OpenFace(match, pixelSize)) {
                    if (request != nullptr) FcPatternDestroy(request);
                    return chosen(standInRequest, face);
                }
            FcPatternDestroy(standInRequest);
        }
    }
    if (request == nullptr) request = Request(family, japanese, pixelSize);
    if (japanese) {
        const Face* face = nullptr;
        if (FcPattern* best = BestJapanese(request)) face = OpenFace(best, pixelSize);
        return chosen(request, face != nullptr ? face : &BuiltInFace(pixelSize));
    }
    FcPatternDestroy(request);
    throw EOutOfResources(AnsiString::FromUtf8("No font can be opened for \"" + family + "\""));
}

const Face* FontLibrary::OpenFace(FcPattern* font, double pixelSize) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
        FcPatternDestroy(font);
        return nullptr;
    }
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    const std::string path = reinterpret_cast<char*>(file);
    const auto key = std::make_tuple(path, index, pixelSize);
    if (auto it = faces_.find(key); it != faces_.end()) {
        FcPatternDestroy(font);
        return it->second.get();
    }
    // Mapped, as FreeType opens files: a glyph costs no system call, and the pages are the page
    // cache's, shared with every other program that uses the face.
    FT_Face& ft = files_[{path, index}];
    if (ft == nullptr && FT_New_Face(ft_, path.c_str(), index, &ft) != 0) {
        files_.erase({path, index});
        FcPatternDestroy(font);
        return nullptr;
    }
    FcPatternDel(font, FC_PIXEL_SIZE);
    FcPatternAddDouble(font, FC_PIXEL_SIZE, pixelSize);
    auto face = std::make_unique<Face>(ft, font, FamilyOf(font));
    return faces_.emplace(key, std::move(face)).first->second.get();
}

const Face& FontLibrary::BuiltInFace(double pixelSize) {
    const auto key = std::make_tuple(std::string(), -1, pixelSize);
    if (auto it = faces_.find(key); it != faces_.end()) return *it->second;
    FT_Face& ft = files_[{std::string(), -1}];
    if (ft == nullptr) {
        const std::optional<std::string_view> data = ws::FindEmbeddedResource("FALLBACKFACE");
        if (!data || FT_New_Memory_Face(ft_, reinterpret_cast<const FT_Byte*>(data->data()),
                                        static_cast<FT_Long>(data->size()), 0, &ft) != 0) {
            files_.erase({std::string(), -1});
            throw EOutOfResources(AnsiString("The built-in face cannot be opened"));
        }
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    auto face = std::make_unique<Face>(ft, pattern, "built-in");
    return *faces_.emplace(key, std::move(face)).first->second;
}

}  // namespace text
