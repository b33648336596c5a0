// Readers for the picture and icon files the executable carries as resources. The input may
// be damaged or hostile: anything that is not a well-formed file of the supported kinds raises
// EInvalidGraphic, and nothing outside the given bytes is ever read.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vcl/ws/window_system.h"

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, row-major, top row first
    std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

// An uncompressed Windows bitmap (BITMAPINFOHEADER) of 8 bits per pixel with a palette, or of
// 24 bits per pixel; rows stored bottom-up or top-down.
Bitmap DecodeBmp(std::string_view bytes);

// The bitmap with every pixel of the given colour see-through (alpha 0), the rest opaque.
ws::Image TransparentImage(const Bitmap& bitmap, std::uint32_t transparentRgb);

// The 32x32 image of an icon file (or its first image when it has none of that size): an
// 8-bit palettized picture whose AND mask marks the see-through pixels.
ws::Image DecodeIco(std::string_view bytes);
