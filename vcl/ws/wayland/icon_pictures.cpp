/*
 * Picks the sizes an icon is offered at and makes the enlarged pictures. IconSizes yields
 * multiples of the icon's edge, so size divided by edge is a whole factor for
 * EnlargedPremultiplied.
 */
#include "vcl/ws/wayland/icon_pictures.h"

#include <algorithm>

namespace wayland {

std::vector<int> IconSizes(const ws::Image& icon, const std::vector<int>& asked) {
    const int own = icon.width;
    // A zero edge would also break the remainder below.
    if (own <= 0 || icon.height != own || icon.argb.size() != static_cast<std::size_t>(own) * own) return {};
    std::vector<int> sizes{own};
    // An edge of 32 asked for 48, 64 and 1024 yields 32 and 64: 48 is no multiple and 1024 is over
    // the limit.
    for (const int size : asked)
        if (size > own && size <= kLargestIcon && size % own == 0) sizes.push_back(size);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

namespace {

std::uint32_t Premultiplied(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    // Rounds to nearest: 255 at alpha 128 becomes 32767 / 255 = 128.
    const auto channel = [alpha](std::uint32_t value) { return (value * alpha + 127) / 255; };
    return alpha << 24 | channel((argb >> 16) & 0xFF) << 16 | channel((argb >> 8) & 0xFF) << 8 |
           channel(argb & 0xFF);
}

}  // namespace

std::vector<std::uint32_t> EnlargedPremultiplied(const ws::Image& icon, int factor) {
    const int width = icon.width * factor;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(icon.height * factor));
    for (int y = 0; y < icon.height * factor; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = Premultiplied(icon.At(x / factor, y / factor));
    return pixels;
}

}  // namespace wayland
