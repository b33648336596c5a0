/*
 * Draws the sign by supersampling: for each pixel it counts the sample points inside the disc and,
 * among those, the ones close to either diagonal of the cross. The two counts become coverage
 * shares that blend red over the background and then white over the red. The result is opaque, so
 * its edges match only the background colour passed in.
 */
#include "vcl/ws/drawn_message/error_icon.h"

#include <algorithm>
#include <cmath>

namespace drawn_message {

namespace {

constexpr ws::Rgb kRed = 0xE81123, kWhite = 0xFFFFFF;

ws::Rgb Blend(ws::Rgb under, ws::Rgb over, double coverage) {
    ws::Rgb out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
        out |= static_cast<ws::Rgb>(std::lround(a + (b - a) * coverage)) << shift;
    }
    return out;
}

// Distance from p to the segment a–b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    // t is the nearest point's place along the segment, clamped to its ends, which rounds the
    // stroke's tips. The end points must differ, or this divides by zero.
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

// Each pixel is sampled 4×4 times to smooth the edges.
ws::Image ErrorIcon(int size, ws::Rgb background) {
    constexpr int kSamples = 4;
    // Size 32 gives centre 16, radius 15.5, arm 6.4 and halfStroke 2.
    const double centre = size / 2.0, radius = size / 2.0 - 0.5;
    const double arm = size * 0.2, halfStroke = std::max(1.0, size / 16.0);
    ws::Image image{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size))};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int disc = 0, cross = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
                    // Samples outside the disc are skipped before the cross test, so cross never
                    // exceeds disc.
                    if (std::hypot(px - centre, py - centre) > radius) continue;
                    ++disc;
                    const double d1 =
                        SegmentDistance(px, py, centre - arm, centre - arm, centre + arm, centre + arm);
                    const double d2 =
                        SegmentDistance(px, py, centre - arm, centre + arm, centre + arm, centre - arm);
                    if (std::min(d1, d2) <= halfStroke) ++cross;
                }
            }
            constexpr double kAll = kSamples * kSamples;
            // With 16 samples in the disc and 8 in the cross, the pixel is half red and half
            // white.
            const ws::Rgb pixel = Blend(Blend(background, kRed, disc / kAll), kWhite, cross / kAll);
            image.argb[static_cast<std::size_t>(y * size + x)] = 0xFF000000u | pixel;
        }
    }
    return image;
}

}  // namespace drawn_message
