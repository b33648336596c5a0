// The Wayland backend's painting, without a compositor: a repaint clipped to what changed must
// leave a picture exactly as a whole repaint would, or the screen shows stale or torn text.
#include <gtest/gtest.h>

#include <vector>

#include "vcl/ws/text/glyph_cache.h"
#include "vcl/ws/wayland/pixel_canvas.h"

namespace {

constexpr int kWidth = 220, kHeight = 64;
constexpr std::uint8_t kOpacity = 200;

struct Picture {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight);
    text::PixmanImage image{
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4)};
};

// A frame as the core paints it: the whole client area, then every text and picture on it,
// painted as a window's paint does, inside the region that is repainted.
void PaintFrame(Picture& picture, const ws::Rect& clip, text::GlyphCache& glyphs, const text::Font& font,
                const std::string& counter) {
    wayland::PaintClipped(
        picture.image.get(), wayland::Region(clip), kOpacity, glyphs, [&](wayland::PixelCanvas& canvas) {
            canvas.FillRect({0, 0, kWidth, kHeight}, 0x202020);
            canvas.TextOutUtf8(4, 8, "残り", font, 0x00FF00);
            canvas.TextOutUtf8(120, 8, counter, font, 0xFF0000);
            ws::Image skull{3, 2, {0xFFFFFFFF, 0x00123456, 0xFF808080, 0xFF000000, 0xFFFFFFFF, 0x00FFFFFF}};
            canvas.Draw(200, 40, skull);
        });
}

TEST(WaylandCanvas, ARepaintClippedToTheChangedBoxLeavesWhatAWholeRepaintWould) {
    text::FontLibrary fonts;
    const text::Font& font = fonts.Get({AnsiString::FromUtf8("ＭＳ Ｐゴシック"), 128, -24});
    text::GlyphCache glyphs;
    const ws::Rect all{0, 0, kWidth, kHeight};
    // The counter's old and new box, as the core invalidates them.
    const ws::Rect counter{120, 8, font.Advance("10"), font.height()};

    Picture ten, nine, partly;
    PaintFrame(ten, all, glyphs, font, "10");
    PaintFrame(nine, all, glyphs, font, "9");
    PaintFrame(partly, all, glyphs, font, "10");
    PaintFrame(partly, counter, glyphs, font, "9");

    ASSERT_NE(ten.pixels, nine.pixels);
    int wrong = 0, changedOutside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
            wrong += partly.pixels[i] != nine.pixels[i];
            const bool inside =
                x >= counter.left && x < counter.Right() && y >= counter.top && y < counter.Bottom();
            changedOutside += !inside && ten.pixels[i] != nine.pixels[i];
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(changedOutside, 0);  // the box holds all that changed, so the comparison means something
    // Every pixel is at the window's opacity once, not twice where it was repainted.
    EXPECT_EQ(partly.pixels[0] >> 24, kOpacity);
    EXPECT_EQ(partly.pixels[static_cast<std::size_t>((counter.top + 2) * kWidth + counter.left + 2)] >> 24,
              kOpacity);
}

}  // namespace
