// Fonts: the text layer chooses the faces and lays text out; Xft draws the glyphs, one Xft
// font per face, all kept open for the life of the connection (the program uses a handful).
#pragma once

#include "vcl/ws/x11/xlib.h"

#include <map>
#include <string>

#include "vcl/ws/text/text.h"
#include "vcl/ws/window_system.h"
#include "vcl/ws/x11/connection.h"

namespace x11 {

class FontCache {
public:
    FontCache(Connection& connection, text::FontLibrary& library)
        : connection_(connection), library_(library) {}
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font of message windows: a Japanese UI face of 9 points.
    const text::Font& MessageFont(int pixelsPerInch) { return library_.MessageFont(pixelsPerInch); }

    // Draws the text with its top-left corner at x, y.
    void Draw(XftDraw* draw, const XftColor* color, int x, int y, const std::string& utf8,
              const text::Font& font);

private:
    XftFont* XftFor(const text::Face& face);

    Connection& connection_;
    text::FontLibrary& library_;
    // Closed before the library's faces, which they draw with.
    std::map<const text::Face*, XftFont*> xft_;
};

}  // namespace x11
