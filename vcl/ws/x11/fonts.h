// Fonts: a face, charset and height matched by fontconfig and opened with Xft, kept open for
// the life of the connection (the program uses a handful).
#pragma once

#include "vcl/ws/x11/xlib.h"

#include <map>
#include <string>
#include <tuple>

#include "vcl/ws/window_system.h"
#include "vcl/ws/x11/connection.h"

namespace x11 {

// An open font and its vertical metrics, which is what text is laid out with.
struct OpenFont {
    XftFont* xft;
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

class FontCache {
public:
    explicit FontCache(Connection& connection) : connection_(connection) {}
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Throws EOutOfResources when not even a substitute can be opened.
    const OpenFont& Get(const ws::FontSpec& font);
    // The font of message windows: a Japanese-capable sans serif of 9 points.
    const OpenFont& MessageFont(int pixelsPerInch);

    // The advance width of the text and the font's height.
    ws::Size Extent(const OpenFont& font, const std::string& utf8) const;

private:
    const OpenFont& Open(const std::string& family, bool japanese, double pixelSize);

    Connection& connection_;
    std::map<std::tuple<std::string, bool, double>, OpenFont> fonts_;
};

}  // namespace x11
