// The Wayland backend's size rules, which need no compositor: a window's buffer at a fractional
// scale (counted in 120ths), and the pictures its icon is handed over as.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vcl/ws/wayland/icon_pictures.h"
#include "vcl/ws/wayland/surface_scale.h"

namespace {

using wayland::BufferLength;
using wayland::LogicalLength;
using wayland::OutputScale120;

TEST(SurfaceScale, BufferLengthRoundsHalfAwayFromZero) {
    struct Case {
        int logical, scale120, pixels;
    };
    for (const Case c : {
             Case{1024, 150, 1280},  // 1280x800 at 1.25
             Case{640, 150, 800},
             Case{266, 150, 333},   // 332.5
             Case{265, 150, 331},   // 331.25
             Case{853, 180, 1280},  // 1279.5, 1280 at 1.5
             Case{1, 180, 2},       // 1.5
             Case{100, 140, 117},   // 116.67
             Case{300, 240, 600},   // a whole scale: the product
             Case{7, 120, 7},
             Case{0, 150, 0},
         })
        EXPECT_EQ(BufferLength(c.logical, c.scale120), c.pixels) << c.logical << " at " << c.scale120;
}

// The logical size given for a picture of so many pixels must hold it, and be no larger than
// needed (a larger one leaves a strip the program never painted). At a whole scale it is the
// quotient rounded up, as it was before fractional scales.
TEST(SurfaceScale, LogicalLengthIsTheSmallestWhoseBufferHoldsThePixels) {
    for (const int scale : {120, 140, 150, 175, 180, 210, 240, 300, 360}) {
        for (int pixels = 1; pixels <= 4000; ++pixels) {
            const int logical = LogicalLength(pixels, scale);
            ASSERT_GE(BufferLength(logical, scale), pixels) << pixels << " at " << scale;
            ASSERT_LT(BufferLength(logical - 1, scale), pixels) << pixels << " at " << scale;
            if (scale % 120 == 0) {
                ASSERT_EQ(logical, (pixels + scale / 120 - 1) / (scale / 120));
            }
        }
    }
    EXPECT_EQ(LogicalLength(1280, 150), 1024);
    EXPECT_EQ(LogicalLength(333, 150), 266);
    EXPECT_EQ(LogicalLength(0, 150), 0);
    EXPECT_EQ(LogicalLength(100, 0), 0);
}

TEST(SurfaceScale, OutputScaleFromPixelsAndLogicalWidth) {
    struct Case {
        int pixels, logical, scale120;
    };
    for (const Case c : {
             Case{1280, 1024, 150},  // 1.25
             Case{1280, 853, 180},   // 1.5, the logical width rounded by the compositor
             Case{1920, 1280, 180},
             Case{3840, 1920, 240},
             Case{1280, 1280, 120},
             Case{1366, 1093, 150},  // 1.25 of an odd width
             Case{0, 1024, 0},       // not told yet
             Case{1280, 0, 0},
         })
        EXPECT_EQ(OutputScale120(c.pixels, c.logical), c.scale120) << c.pixels << " / " << c.logical;
}

// Damage told in surface units must cover every buffer pixel that changed: rounded outwards.
TEST(SurfaceScale, CoveringSpanRoundsOutwards) {
    struct Case {
        int from, to, pixels, logical;
        wayland::Span span;
    };
    for (const Case c : {
             Case{0, 100, 100, 100, {0, 100}},  // scale 1: the same
             Case{10, 21, 200, 100, {5, 11}},   // scale 2: an odd end takes the next unit
             Case{11, 20, 200, 100, {5, 10}},   // an odd start the one before
             Case{1, 2, 125, 100, {0, 2}},      // 1.25: one pixel across two units
             Case{0, 1280, 1280, 1024, {0, 1024}}, Case{5, 5, 100, 100, {5, 5}},  // nothing
             Case{0, 10, 0, 100, {0, 0}},                                         // no buffer
         })
        EXPECT_EQ(wayland::CoveringSpan(c.from, c.to, c.pixels, c.logical), c.span)
            << c.from << ".." << c.to << " of " << c.pixels << " shown " << c.logical;
}

ws::Image Square(int side) {
    return {side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side, 0xFF000000)};
}

TEST(IconPictures, OwnSizeAndTheAskedWholeMultiplesOfIt) {
    struct Case {
        std::vector<int> asked, sent;
    };
    for (const Case& c : {
             Case{{}, {32}},                                      // no preference told
             Case{{16, 24, 48, 64, 96, 128}, {32, 64, 96, 128}},  // no blurred or uneven ones
             Case{{128, 64, 64, 32}, {32, 64, 128}},              // repeats and order
             Case{{-32, 0, 1024, 4096}, {32}},                    // nonsense and huge ones
             Case{{512}, {32, 512}},
         })
        EXPECT_EQ(wayland::IconSizes(Square(32), c.asked), c.sent);
    EXPECT_TRUE(wayland::IconSizes({32, 16, std::vector<std::uint32_t>(32 * 16)}, {64}).empty())
        << "not square";
    EXPECT_TRUE(wayland::IconSizes({}, {64}).empty()) << "no picture";
    EXPECT_TRUE(wayland::IconSizes({2, 2, {0, 0}}, {}).empty()) << "fewer pixels than its size says";
}

TEST(IconPictures, EachPixelBecomesASquarePremultiplied) {
    // Opaque red, transparent white (an icon's see-through part), half-covered white, opaque grey.
    const ws::Image icon{2, 2, {0xFFFF0000, 0x00FFFFFF, 0x80FFFFFF, 0xFF808080}};
    const std::vector<std::uint32_t> expected = {0xFFFF0000, 0x00000000, 0x80808080, 0xFF808080};
    const std::vector<std::uint32_t> big = wayland::EnlargedPremultiplied(icon, 3);
    ASSERT_EQ(big.size(), 36u);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(big[static_cast<std::size_t>(y * 6 + x)],
                      expected[static_cast<std::size_t>(y / 3 * 2 + x / 3)])
                << x << "," << y;
    EXPECT_EQ(wayland::EnlargedPremultiplied(icon, 1), expected);
}

}  // namespace
