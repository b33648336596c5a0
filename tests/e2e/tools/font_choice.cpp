// Prints which face the text layer gives each face the program names, under the fontconfig
// setup of the environment (FONTCONFIG_FILE), and which faces draw a text's characters:
//   font_choice PPI [TEXT [PAM]]
// One line per request: name, em pixels, face, "substitute" or "installed", ascent, descent,
// and the advance of TEXT with the faces that draw it. With PAM, also draws TEXT in the label
// font, lime, into a transparent ARGB32 buffer as a client-side renderer would, and writes the
// buffer there (P7, RGB_ALPHA, premultiplied).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "vcl/ws/text/glyph_cache.h"
#include "vcl/ws/text/text.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: font_choice PPI [TEXT]\n");
        return 2;
    }
    const int ppi = std::atoi(argv[1]);
    const std::string sample = argc > 2 ? argv[2] : "";
    text::FontLibrary library;
    struct Request {
        const char* what;
        const text::Font& font;
    };
    const auto at = [ppi](int pixels) { return -(pixels * ppi + 48) / 96; };
    const Request requests[] = {
        {"window", library.Get({AnsiString::FromUtf8("ＭＳ Ｐゴシック"), 128, at(12)})},
        {"label", library.Get({AnsiString::FromUtf8("ＭＳ Ｐゴシック"), 128, at(24)})},
        {"caption", library.Get({AnsiString::FromUtf8("ＪＳＰゴシック"), 128, at(19)})},
        {"counter", library.Get({AnsiString::FromUtf8("$ＪＳゴシック"), 128, at(24)})},
        {"message", library.MessageFont(ppi)},
    };
    for (const Request& r : requests) {
        std::set<std::string> drawnBy;
        for (const text::PlacedGlyph& glyph : r.font.Shape(sample))
            drawnBy.insert(glyph.face->family() + (glyph.index == 0 ? " (missing)" : ""));
        std::string faces;
        for (const std::string& f : drawnBy) faces += (faces.empty() ? "" : ", ") + f;
        std::printf("%s\t%g\t%s\t%s\t%d\t%d\t%d\t%s\n", r.what, r.font.face().pixelSize(),
                    r.font.face().family().c_str(), r.font.substitute() ? "substitute" : "installed",
                    r.font.ascent(), r.font.descent(), r.font.Advance(sample), faces.c_str());
    }
    if (argc > 3) {
        const text::Font& font = requests[1].font;
        const int width = font.Advance(sample) + 8, height = font.height() + 8;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), 0);
        pixman_image_t* picture =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
        text::GlyphCache().Draw(picture, 4, 4, sample, font, 0xFF00FF00);
        pixman_image_unref(picture);
        std::ofstream out(argv[3], std::ios::binary);
        out << "P7\nWIDTH " << width << "\nHEIGHT " << height
            << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
        for (std::uint32_t p : pixels) {
            const char rgba[4] = {char(p >> 16), char(p >> 8), char(p), char(p >> 24)};
            out.write(rgba, 4);
        }
    }
    return 0;
}
