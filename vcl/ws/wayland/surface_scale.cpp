/*
 * Converts between logical lengths and buffer pixels in whole numbers, multiplying in 64 bits so
 * that the products do not overflow.
 */
#include "vcl/ws/wayland/surface_scale.h"

#include <cstdint>

namespace wayland {

int BufferLength(int logical, int scale120) {
    const std::int64_t product = std::int64_t{logical} * scale120;
    // Division cuts towards zero, so the half is added away from it: 2 at scale 150 is 300, plus
    // 60 is 360, giving 3 for the exact 2.5; -2 gives -3.
    return static_cast<int>((product >= 0 ? product + 60 : product - 60) / 120);
}

int LogicalLength(int pixels, int scale120) {
    if (pixels <= 0 || scale120 <= 0) return 0;
    // Rounding moves the buffer by under one pixel: the answer is next to the plain quotient.
    int logical = static_cast<int>(std::int64_t{pixels} * 120 / scale120);
    while (logical > 0 && BufferLength(logical - 1, scale120) >= pixels) --logical;
    while (BufferLength(logical, scale120) < pixels) ++logical;
    return logical;
}

int OutputScale120(int pixels, int logical) {
    if (pixels <= 0 || logical <= 0) return 0;
    return static_cast<int>((std::int64_t{pixels} * 120 + logical / 2) / logical);
}

Span CoveringSpan(int from, int to, int pixels, int logical) {
    if (pixels <= 0 || logical <= 0) return {0, 0};
    // The start is rounded down and the end up: pixels 1 to 3 of 5, shown 4 long, are exactly 0.8
    // to 2.4 and give 0 to 3.
    const std::int64_t start = std::int64_t{from} * logical / pixels,
                       end = (std::int64_t{to} * logical + pixels - 1) / pixels;
    return {static_cast<int>(start), static_cast<int>(end)};
}

}  // namespace wayland
