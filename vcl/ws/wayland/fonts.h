// Text on client-side pictures: a face, charset and height matched by fontconfig, drawn with
// FreeType. The fonts stay open for the life of the backend (the program uses a handful).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "vcl/ws/window_system.h"

namespace wayland {

struct OpenFont {
    FT_Face face;
    int ascent;
    int descent;
    // Opened from another face than the one asked for.
    bool substitute;
    int Height() const { return ascent + descent; }
};

// The handle the core holds; the font itself stays in the cache.
struct FontHandle : ws::Font {
    explicit FontHandle(const OpenFont& open) : font(open) {}
    const OpenFont& font;
};

class Fonts {
public:
    // Throws EOutOfResources when FreeType cannot be started.
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Throws EOutOfResources when not even a substitute can be opened.
    const OpenFont& Get(const ws::FontSpec& font);
    // The font of message windows: a Japanese-capable sans serif of 9 points.
    const OpenFont& MessageFont(int pixelsPerInch);

    ws::Size Extent(const OpenFont& font, const std::string& utf8) const;
    // Draws the text with its top-left corner at x, y onto opaque pixels.
    void Draw(std::uint32_t* pixels, ws::Size size, int x, int y, const std::string& utf8, const OpenFont& font,
              ws::Rgb color) const;

private:
    const OpenFont& Open(const std::string& family, bool japanese, double pixelSize);

    FT_Library library_ = nullptr;
    std::map<std::tuple<std::string, bool, double>, OpenFont> fonts_;
};

}  // namespace wayland
