/*
 * Decodes bitmap and icon bytes into pixel arrays. Both decoders read through a Reader that checks
 * its range, and ReadDibInfo() validates the header before ReadPixels() relies on its sizes, bit
 * count and palette. DecodeBmp() yields colours without alpha, which TransparentImage() adds,
 * while DecodeIco() takes alpha from the mask stored behind the colour rows.
 */
#include "vcl/image_files.h"

#include <string>

#include "vcl/exceptions.h"

namespace {

// Keeps pixel counts within int and byte offsets far from overflow.
constexpr std::int64_t kMaxSide = 16384;

// Little-endian reads that fail, naming the kind of file, instead of reading past the end.
class Reader {
public:
    Reader(std::string_view bytes, const char* kind) : bytes_(bytes), kind_(kind) {}

    [[noreturn]] void Fail(const char* why) const {
        throw EInvalidGraphic(AnsiString(std::string(kind_) + " is not valid: " + why));
    }

    std::uint32_t U8(std::uint64_t at) const {
        Need(at, 1);
        return static_cast<unsigned char>(bytes_[at]);
    }
    // The lower address holds the lower byte: 42 4D reads as 0x4D42.
    std::uint32_t U16(std::uint64_t at) const { return U8(at) | U8(at + 1) << 8; }
    std::uint32_t U32(std::uint64_t at) const { return U16(at) | U16(at + 2) << 16; }
    std::int32_t I32(std::uint64_t at) const { return static_cast<std::int32_t>(U32(at)); }

    // The bytes [at, at + length), which must all be there.
    Reader Sub(std::uint64_t at, std::uint64_t length) const {
        // Offsets in the new Reader count from `at`, and its reads stop at its own end even where
        // the outer data goes on.
        Need(at, length);
        return Reader(bytes_.substr(at, length), kind_);
    }

private:
    void Need(std::uint64_t at, std::uint64_t length) const {
        // Compares the length with what is left after `at` instead of adding the two, because a
        // sum could wrap round and pass. The first test keeps the subtraction from wrapping.
        if (at > bytes_.size() || length > bytes_.size() - at) Fail("the data is cut short");
    }

    std::string_view bytes_;
    const char* kind_;
};

// What a BITMAPINFOHEADER and its palette say about the pixels.
struct DibInfo {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    std::uint64_t size = 0;              // of the header and palette together
};

std::uint64_t RowBytes(int width, int bitCount) {
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 gives
    // 3 units, so 12 bytes.
    return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4;
}

// Reads the header at the start of `dib`. An icon stacks its colour image and its mask, so
// its header gives twice the image's height.
DibInfo ReadDibInfo(const Reader& dib, bool icon) {
    const std::uint32_t headerSize = dib.U32(0);
    if (headerSize != 40 && headerSize != 108 && headerSize != 124) dib.Fail("unknown header");
    // Held in 64 bits so that negating the lowest 32-bit height below cannot overflow.
    std::int64_t width = dib.I32(4);
    std::int64_t height = dib.I32(8);
    const std::uint32_t bitCount = dib.U16(14);
    if (dib.U16(12) != 1) dib.Fail("more than one plane");
    if (dib.U32(16) != 0) dib.Fail("compressed pixels are not supported");
    if (bitCount != 8 && (icon || bitCount != 24)) dib.Fail("unsupported number of colours");

    DibInfo info;
    info.topDown = height < 0;
    height = height < 0 ? -height : height;
    if (icon) {
        // A header height of 64 means 32 image rows and 32 mask rows; an odd height could not be
        // split that way.
        if (info.topDown || height % 2 != 0) dib.Fail("the mask does not match the image");
        height /= 2;
    }
    // Tested after the halving, so the limit applies to the image itself, and before the casts to
    // int and the size arithmetic in ReadPixels().
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) dib.Fail("bad image size");
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    info.bitCount = static_cast<int>(bitCount);
    info.size = headerSize;
    if (bitCount == 8) {
        const std::uint32_t used = dib.U32(32);
        // A stored count of 0 means the full 256 entries.
        const std::uint32_t colours = used == 0 ? 256 : used;
        if (colours > 256) dib.Fail("bad palette size");
        const Reader palette = dib.Sub(headerSize, colours * 4);
        for (std::uint32_t i = 0; i < colours; ++i) {
            // An entry is stored as blue, green, red and a fourth byte that is skipped.
            info.palette.push_back(palette.U8(i * 4 + 2) << 16 | palette.U8(i * 4 + 1) << 8 |
                                   palette.U8(i * 4));
        }
        info.size += colours * 4;
    }
    return info;
}

// The colour image stored at `offset` in `file`, top row first.
Bitmap ReadPixels(const Reader& file, std::uint64_t offset, const DibInfo& info) {
    const std::uint64_t stride = RowBytes(info.width, info.bitCount);
    // Claims all rows at once, so a header promising more pixels than the data holds fails before
    // the pixel buffer is allocated.
    const Reader rows = file.Sub(offset, stride * static_cast<std::uint64_t>(info.height));
    Bitmap bitmap{info.width, info.height,
                  std::vector<std::uint32_t>(static_cast<std::size_t>(info.width) * info.height)};
    for (int y = 0; y < info.height; ++y) {
        // Bottom-up data is flipped here: with 10 rows, output row 0 comes from stored row 9.
        const std::uint64_t row = stride * static_cast<std::uint64_t>(info.topDown ? y : info.height - 1 - y);
        for (int x = 0; x < info.width; ++x) {
            std::uint32_t& pixel = bitmap.rgb[static_cast<std::size_t>(y) * info.width + x];
            if (info.bitCount == 8) {
                const std::uint32_t index = rows.U8(row + x);
                // The palette may have fewer than 256 entries, so an 8-bit index can point past
                // its end.
                if (index >= info.palette.size()) rows.Fail("a colour index lies outside the palette");
                pixel = info.palette[index];
            } else {
                const std::uint64_t at = row + 3 * static_cast<std::uint64_t>(x);
                pixel = rows.U8(at + 2) << 16 | rows.U8(at + 1) << 8 | rows.U8(at);
            }
        }
    }
    return bitmap;
}

}  // namespace

Bitmap DecodeBmp(std::string_view bytes) {
    const Reader file(bytes, "Bitmap image");
    if (file.U16(0) != 0x4D42) file.Fail("not a bitmap file");  // "BM"
    const std::uint32_t pixelOffset = file.U32(10);
    // Reading the 4 bytes at offset 10 has already shown that 14 bytes exist, so the subtraction
    // cannot wrap.
    const DibInfo info = ReadDibInfo(file.Sub(14, bytes.size() - 14), false);
    // info.size counts from behind the 14-byte file header, hence the sum.
    if (pixelOffset < 14 + info.size) file.Fail("the pixels overlap the header");
    return ReadPixels(file, pixelOffset, info);
}

ws::Image TransparentImage(const Bitmap& bitmap, std::uint32_t transparentRgb) {
    ws::Image image{bitmap.width, bitmap.height, {}};
    image.argb.reserve(bitmap.rgb.size());
    for (const std::uint32_t rgb : bitmap.rgb)
        image.argb.push_back(rgb == transparentRgb ? rgb : rgb | 0xFF000000);
    return image;
}

ws::Image DecodeIco(std::string_view bytes) {
    const Reader file(bytes, "Icon image");
    if (file.U16(0) != 0 || file.U16(2) != 1) file.Fail("not an icon file");
    const std::uint32_t count = file.U16(4);
    if (count == 0) file.Fail("the icon holds no images");
    // The count comes from 16 bits, so 16 * count is at most 1,048,560 and cannot overflow.
    const Reader directory = file.Sub(6, 16 * count);
    // The byte offset of the chosen directory entry, not its index; it stays 0, the first entry,
    // when no 32x32 image is found.
    std::uint32_t entry = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (directory.U8(16 * i) == 32 && directory.U8(16 * i + 1) == 32) {
            entry = 16 * i;
            break;
        }
    }
    const std::uint32_t offset = directory.U32(entry + 12);
    if (offset < 6 + 16 * count) file.Fail("the image overlaps the directory");
    const Reader dib = file.Sub(offset, directory.U32(entry + 8));
    const DibInfo info = ReadDibInfo(dib, true);
    // An icon's pixels start directly behind the header and palette, so info.size serves as their
    // offset.
    const Bitmap colours = ReadPixels(dib, info.size, info);

    // The AND mask follows the colour rows, bottom-up, one bit per pixel; 1 is see-through.
    const std::uint64_t maskStride = RowBytes(info.width, 1);
    // The fixed 8 bits match what ReadDibInfo() accepts for icons.
    const std::uint64_t maskOffset =
        info.size + RowBytes(info.width, 8) * static_cast<std::uint64_t>(info.height);
    const Reader mask = dib.Sub(maskOffset, maskStride * static_cast<std::uint64_t>(info.height));
    // The colours start with alpha 0, so the loop only has to mark the opaque pixels.
    ws::Image image{info.width, info.height, colours.rgb};
    for (int y = 0; y < info.height; ++y) {
        const std::uint64_t row = maskStride * static_cast<std::uint64_t>(info.height - 1 - y);
        for (int x = 0; x < info.width; ++x) {
            // The leftmost pixel is a byte's top bit: x = 10 reads byte 1 and shifts it right by 7
            // - 2 = 5.
            const bool seeThrough = (mask.U8(row + x / 8) >> (7 - x % 8) & 1) != 0;
            if (!seeThrough) image.argb[static_cast<std::size_t>(y) * info.width + x] |= 0xFF000000;
        }
    }
    return image;
}
