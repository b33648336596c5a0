/*
 * Turns a picture into a Windows icon: one source pixel is picked for each icon pixel and written
 * to a 32-bit colour bitmap and a one-bit mask, which CreateIconIndirect then joins. Both bitmaps
 * are released on return, also when a step fails.
 */
#include "vcl/ws/win32/icon.h"

#include <cstdint>
#include <vector>

namespace win32 {

UniqueIcon CreateIconFromImage(const ws::Image& image, int width, int height) {
    // An empty picture has no pixel to sample, and the scaling below divides by both target sizes.
    if (image.width <= 0 || image.height <= 0 || width <= 0 || height <= 0) return nullptr;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap color(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!color) return nullptr;

    // The AND mask: one bit a pixel, set where the icon is see-through; rows padded to 16 bits.
    const int maskStride = (width + 15) / 16 * 2;
    // CreateBitmap reads rows in whole 16-bit words: a width of 16 takes 2 bytes a row, 17 takes
    // 4.
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(maskStride * height), 0);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rounding down keeps the sample inside the image: going from 32 to 16 pixels wide, x
            // = 15 reads column 30.
            const std::uint32_t argb = image.At(x * image.width / width, y * image.height / height);
            const bool opaque = (argb >> 24) != 0;
            // Any alpha above zero becomes 0xFF, so half-transparent edges turn solid.
            pixels[y * width + x] = opaque ? (argb | 0xFF000000u) : 0;
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1 of its row.
            if (!opaque)
                mask[static_cast<std::size_t>(y * maskStride + x / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    UniqueBitmap maskBitmap(CreateBitmap(width, height, 1, 1, mask.data()));
    if (!maskBitmap) return nullptr;

    ICONINFO iconInfo{};
    iconInfo.fIcon = TRUE;
    iconInfo.hbmMask = maskBitmap.get();
    iconInfo.hbmColor = color.get();
    return UniqueIcon(CreateIconIndirect(&iconInfo));  // copies both bitmaps
}

}  // namespace win32
