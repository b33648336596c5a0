// Text for the backends that match faces and draw text on the client side (X11, Wayland),
// on fontconfig and FreeType. Everything about which face draws what lives here:
//
// - A request names a face. Where that face is installed it is used. Where it is not, the
//   faces the program's layout and messages name are replaced from a table of metric-compatible
//   free faces, in order (proportional for proportional, fixed for fixed), then by fontconfig's
//   best Japanese face; a substitute is laid out with the named face's ascent and descent, so
//   text sits where it was designed to.
// - A character the chosen face lacks is drawn from an installed face that has it
//   (fontconfig's sorted set for the request), and last from the built-in face: a subset of a
//   free Japanese face holding every character the program itself can show. So no text of the
//   program is ever drawn as boxes, whatever the machine has installed.
// - Widths come from the faces that actually draw each character.
//
// Usage: one FontLibrary per connection; Get() a Font per request (it stays valid as long as
// the library); Shape() gives each glyph with its face and pen position; draw them with your
// own renderer (Xft opens Face::pattern()) or into a pixman picture with GlyphCache
// (glyph_cache.h). Not thread-safe.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SIZES_H
#include <fontconfig/fcfreetype.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "vcl/ws/text/proportional_widths.h"
#include "vcl/ws/window_system.h"

namespace text {

class FontLibrary;

// One face at one pixel size. The sizes of a face share one FT_Face, each with its FT_Size.
class Face {
public:
    // Adds a size to ft, which must outlive the Face.
    Face(FT_Face ft, FcPattern* pattern, std::string family);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // The FreeType face, with this face's size made the active one (ActivateSize): the sizes
    // of a face share one FT_Face.
    FT_Face ft() const;
    // Makes this face's size the active one of its FT_Face: before each call of a renderer that
    // opened pattern() (Xft), which uses whichever size is active.
    void ActivateSize() const;
    // The face as fontconfig describes it, with the rendering options the user configured and
    // FC_FT_FACE set to ft() in place of a file: what XftFontOpenPattern() takes (it stays owned
    // here; give Xft a copy).
    FcPattern* pattern() const { return pattern_; }
    double pixelSize() const { return pixelSize_; }
    // Its family name; "built-in" for the built-in face.
    const std::string& family() const { return family_; }
    // The face's glyph for a character; 0 when it has none.
    unsigned GlyphIndex(char32_t ch) const;
    // Where the glyph starts from the pen, and how far it moves the pen, in 26.6 pixels; with
    // proportional, by the proportional alternate the face offers for the glyph, if any.
    struct Placement {
        long offset, advance;
    };
    Placement Place(unsigned glyph, bool proportional) const;

private:
    FT_Face ft_;
    FT_Size size_ = nullptr;
    FcPattern* pattern_;
    std::string family_;
    double pixelSize_ = 12;
    mutable std::optional<std::map<unsigned, WidthAdjustment>> proportionalWidths_;
    mutable std::map<unsigned, Placement> placements_[2];  // plain, proportional
};

// One glyph of a shaped text: the face that draws it and where its pen starts, in pixels from
// the start of the text.
struct PlacedGlyph {
    const Face* face;
    unsigned index;
    int x;
};

// A request resolved: its main face, the faces that stand in for characters the main one lacks,
// and the vertical metrics text is laid out with.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Pixels above and below the baseline; text drawn at y has its baseline at y + ascent().
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int height() const { return ascent_ + descent_; }
    // True when the face the request names is not installed, and another one draws it.
    bool substitute() const { return substitute_; }
    // The face that draws the characters it has. A stand-in from the table is chosen on first
    // use: a request that is only measured by its name (the window font) never opens one.
    const Face& face() const;

    // The glyphs of a UTF-8 text, left to right, in the widths a proportional face's request asks
    // for where the face offers them. Control characters take no room.
    std::vector<PlacedGlyph> Shape(std::string_view utf8) const;
    // The advance width of the text: where the pen stands after it.
    int Advance(std::string_view utf8) const;

private:
    friend class FontLibrary;
    struct Named {
        std::string family;
        bool japanese;
        double pixelSize;
    };
    Font(FontLibrary& library, Named named, bool substitute, bool proportional);
    const Face& FaceFor(char32_t ch) const;
    // Shapes the text into glyphs (when given somewhere to put them); returns its advance.
    int Lay(std::string_view utf8, std::vector<PlacedGlyph>* glyphs) const;

    FontLibrary& library_;
    Named named_;
    mutable FcPattern* request_ = nullptr;  // owned; the request face_ was chosen for
    mutable const Face* face_ = nullptr;
    int ascent_ = 0, descent_ = 0;
    bool substitute_;
    bool proportional_;
    mutable FcFontSet* fallbacks_ = nullptr;  // sorted on the first character face_ lacks
    mutable std::map<char32_t, const Face*> fallbackFor_;
};

class FontLibrary {
public:
    // Throws std::runtime_error when FreeType cannot start.
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // A font as the layout asks for it: -height pixels per em when height < 0, a cell of height
    // pixels when height > 0, the system's default of 9 points at 96 ppi when 0. The charset
    // SHIFTJIS_CHARSET (128) or DEFAULT_CHARSET (1) asks for Japanese glyphs. Never fails: a
    // face not installed is substituted; throws EOutOfResources only when no face at all opens.
    const Font& Get(const ws::FontSpec& request);
    // The font of message windows: a proportional Japanese UI face of 9 points.
    const Font& MessageFont(int pixelsPerInch);

private:
    friend class Font;
    bool IsInstalled(const std::string& family);
    const Font& Open(const std::string& family, bool japanese, double pixelSize);
    // The named face where it is installed; else the first installed stand-in of its table
    // entry; else fontconfig's best Japanese face; else, for Japanese, the built-in face. Sets
    // the font's face and the request it was chosen for; throws EOutOfResources when none opens.
    void Choose(const Font& font);
    // The face of a font fontconfig listed or matched, at the pixel size; null if it cannot open.
    const Face* OpenFace(FcPattern* font, double pixelSize);
    // The built-in face at the pixel size.
    const Face& BuiltInFace(double pixelSize);

    FT_Library ft_ = nullptr;
    std::map<std::string, bool> installed_;
    std::map<std::pair<std::string, int>, FT_Face> files_;  // "" and -1: the built-in face
    std::map<std::tuple<std::string, int, double>, std::unique_ptr<Face>> faces_;
    std::map<std::tuple<std::string, bool, double>, std::unique_ptr<Font>> fonts_;
};

}  // namespace text
