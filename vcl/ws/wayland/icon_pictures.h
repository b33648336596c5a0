// The pictures a window's icon is handed to the compositor as (xdg-toplevel-icon). The icon is
// pixel art: a picture made larger by a whole factor, each pixel a square, is the same picture
// with sharp edges, while any other size would either blur it (smooth scaling) or give its
// pixels uneven widths (nearest neighbour). So the icon goes at its own size, and again at each
// size the compositor asks for that is a whole multiple of it; the compositor scales one of
// those itself to any other size it shows.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/ws/window_system.h"

namespace wayland {

// Edge lengths, without repeats, smallest first: the picture's own (a square one's), then the
// asked sizes that are whole multiples of it, up to kLargestIcon (a compositor's numbers are
// not trusted to be sane). None for a picture that is not square.
std::vector<int> IconSizes(const ws::Image& icon, const std::vector<int>& asked);
inline constexpr int kLargestIcon = 512;

// The picture `factor` times as large, premultiplied ARGB as wl_shm has it, top row first.
std::vector<std::uint32_t> EnlargedPremultiplied(const ws::Image& icon, int factor);

}  // namespace wayland
