/*
 * Checks the BMP and ICO decoders against the skull picture and against small inputs built in
 * memory. The picture and the icon are each read once and shared between tests, so a test that
 * needs different bytes alters its own copy. Good inputs are compared pixel by pixel, the icon
 * also against the picture made see-through at white. The damaged ones each start from a good file
 * with one thing spoiled, and decoding must end in EInvalidGraphic.
 */
#include "vcl/image_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "vcl/exceptions.h"

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Close to white but not equal to it, so these pixels have to stay opaque where kWhite becomes
// see-through.
constexpr std::uint32_t kNearWhite = 0xFFFEFD;
constexpr std::uint32_t kGreys[] = {0xF7E7DE, 0xD6C6BD, 0xBDADA5, 0x9C8C84, 0x84736B};

// Binary mode keeps the bytes unconverted. A file that cannot be opened yields an empty string,
// which the decoders are expected to refuse.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The file is read on the first call only; callers that want to change bytes must copy the string.
const std::string& SkullBmp() {
    static const std::string bytes = ReadFile(KIKEN_SKULL_BMP);
    return bytes;
}

const std::string& SkullIco() {
    static const std::string bytes = ReadFile(KIKEN_SKULL_ICO);
    return bytes;
}

// Overwrites four bytes in place, lowest first, so the string must already reach at + 4. For
// example 1078 (0x436) is stored as 36 04 00 00.
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

TEST(SkullPicture, HasTheWarningScreensColours) {
    const Bitmap skull = DecodeBmp(SkullBmp());
    ASSERT_EQ(skull.width, 32);
    ASSERT_EQ(skull.height, 32);
    EXPECT_EQ(skull.At(0, 31), kWhite);

    // Indexing the map adds a zero entry for a colour the picture lacks, which is why the loop
    // below accepts a count of 0.
    std::map<std::uint32_t, int> counts;
    for (const std::uint32_t rgb : skull.rgb) ++counts[rgb];
    const int black = counts[kBlack];
    EXPECT_EQ(counts[kWhite], 152);
    EXPECT_GT(counts[kNearWhite], 0);
    for (const std::uint32_t grey : kGreys) EXPECT_GT(counts[grey], 0) << std::hex << grey;
    for (const auto& [rgb, count] : counts) {
        EXPECT_TRUE(count == 0 || rgb == kBlack || rgb == kWhite || rgb == kNearWhite ||
                    std::ranges::count(kGreys, rgb) == 1)
            << "unexpected colour " << std::hex << rgb;
        // Black is left out because its count cannot be less than itself.
        if (rgb != kBlack) {
            EXPECT_LT(count, black) << "black is not the most frequent colour";
        }
    }
}

TEST(SkullPicture, IconIsSeeThroughExactlyWhereThePictureIsWhite) {
    const Bitmap skull = DecodeBmp(SkullBmp());
    const ws::Image icon = DecodeIco(SkullIco());
    const ws::Image picture = TransparentImage(skull, kWhite);
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool white = skull.At(x, y) == kWhite;
            // The top byte is alpha: 0 is see-through, 0xFF opaque.
            EXPECT_EQ(icon.At(x, y) >> 24, white ? 0u : 0xFFu) << x << "," << y;
            EXPECT_EQ(picture.At(x, y) >> 24, white ? 0u : 0xFFu) << x << "," << y;
            // Colours are compared only where the pixel is opaque; what lies under a see-through
            // one may differ.
            if (!white) {
                EXPECT_EQ(icon.At(x, y), picture.At(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(DecodeBmp, TopDownRowsGiveTheSamePicture) {
    std::string flipped = SkullBmp();
    // A negative height marks rows stored from the top down. -32 is written as E0 FF FF FF.
    PutU32(flipped, 22, static_cast<std::uint32_t>(-32));
    // The pixels follow 14 bytes of file header, 40 of picture header and 256 palette entries of 4
    // bytes: 14 + 40 + 1024 = 1078.
    const std::size_t pixels = 1078;
    for (int y = 0; y < 32; ++y) {
        // Row 0 of the copy comes from stored row 31, at 1078 + 992 = 2070. A row is 32 one-byte
        // pixels, already a multiple of four, so there is no padding to move.
        std::copy_n(SkullBmp().begin() + pixels + 32 * (31 - y), 32, flipped.begin() + pixels + 32 * y);
    }
    EXPECT_EQ(DecodeBmp(flipped).rgb, DecodeBmp(SkullBmp()).rgb);
}

TEST(DecodeBmp, ReadsPaddedTwentyFourBitRows) {
    // 3x2, bottom-up; each 9-byte row is padded to 12.
    std::string bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutU32(bmp, 10, 54);
    PutU32(bmp, 14, 40);
    PutU32(bmp, 18, 3);
    PutU32(bmp, 22, 2);
    bmp[26] = 1;
    bmp[28] = 24;
    // The explicit length keeps the trailing zero bytes, which would otherwise end the literal.
    bmp += std::string("\x03\x02\x01\x06\x05\x04\x09\x08\x07\0\0\0", 12);
    bmp += std::string("\x0C\x0B\x0A\x0F\x0E\x0D\x12\x11\x10\0\0\0", 12);
    const Bitmap bitmap = DecodeBmp(bmp);
    ASSERT_EQ(bitmap.width, 3);
    ASSERT_EQ(bitmap.height, 2);
    // The second stored row comes out on top, and bytes go blue, green, red: 0C 0B 0A becomes
    // 0x0A0B0C.
    EXPECT_EQ(bitmap.rgb,
              (std::vector<std::uint32_t>{0x0A0B0C, 0x0D0E0F, 0x101112, 0x010203, 0x040506, 0x070809}));
}

TEST(DecodeIco, PrefersTheThirtyTwoPixelImage) {
    // A 16x16 entry whose image is not there comes first; the decoder must pass over it.
    std::string icon = SkullIco();
    icon[4] = 2;
    std::string small(16, '\0');
    small[0] = small[1] = 16;
    icon.insert(6, small);
    // The inserted entry pushes the real one to 22 and the image from 22 to 38, so the offset
    // field, 12 bytes into the entry, must become 6 + 2 * 16 = 38.
    PutU32(icon, 22 + 12, 6 + 2 * 16);
    const ws::Image image = DecodeIco(icon);
    EXPECT_EQ(image.argb, DecodeIco(SkullIco()).argb);
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
};

// Damages a private copy, so that cases cannot affect one another. The copy outlives the decode
// call, which only gets a view of it.
void ExpectInvalid(const std::string& good, const Damage& damage,
                   std::function<void(std::string_view)> decode) {
    std::string bytes = good;
    damage.apply(bytes);
    EXPECT_THROW(decode(bytes), EInvalidGraphic) << damage.name;
}

TEST(DecodeBmp, RejectsDamagedFiles) {
    // Offsets used: 10 pixel offset, 14 header size, 18 width, 22 height, 28 bits per pixel, 30
    // compression, 46 palette size. Several values aim at 32-bit arithmetic: 0xFFFFFFF0 + 1024
    // wraps to 1008, which would seem to lie inside the file. Height 33 needs 1056 bytes where
    // 1024 are stored.
    const Damage damages[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"cut inside the header", [](std::string& b) { b.resize(30); }},
        {"cut inside the palette", [](std::string& b) { b.resize(600); }},
        {"cut inside the pixels", [](std::string& b) { b.pop_back(); }},
        {"wrong magic", [](std::string& b) { b[1] = 'X'; }},
        {"zero width", [](std::string& b) { PutU32(b, 18, 0); }},
        {"negative width", [](std::string& b) { PutU32(b, 18, 0xFFFFFFE0); }},
        {"absurd width", [](std::string& b) { PutU32(b, 18, 0x7FFFFFFF); }},
        {"absurd height", [](std::string& b) { PutU32(b, 22, 0x7FFFFFFF); }},
        {"most negative height", [](std::string& b) { PutU32(b, 22, 0x80000000); }},
        {"height beyond the data", [](std::string& b) { PutU32(b, 22, 33); }},
        {"pixel offset past the end", [](std::string& b) { PutU32(b, 10, 0xFFFFFFF0); }},
        {"pixels inside the palette", [](std::string& b) { PutU32(b, 10, 100); }},
        {"palette larger than 256", [](std::string& b) { PutU32(b, 46, 257); }},
        {"index beyond the palette", [](std::string& b) { PutU32(b, 46, 2); }},
        {"4 bits per pixel", [](std::string& b) { b[28] = 4; }},
        {"run-length encoded", [](std::string& b) { PutU32(b, 30, 1); }},
        {"unknown header size", [](std::string& b) { PutU32(b, 14, 0xFFFFFFFF); }},
    };
    for (const Damage& damage : damages) ExpectInvalid(SkullBmp(), damage, DecodeBmp);
}

TEST(DecodeIco, RejectsDamagedFiles) {
    // The directory entry is at 6, the image's header at 22.
    const Damage damages[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"cursor, not icon", [](std::string& b) { b[2] = 2; }},
        {"no images", [](std::string& b) { b[4] = 0; }},
        {"more entries than the file holds", [](std::string& b) { b[4] = b[5] = '\xFF'; }},
        {"entries overlapping the image", [](std::string& b) { b[4] = 9; }},
        {"image past the end", [](std::string& b) { PutU32(b, 18, 0xFFFFFFF0); }},
        {"image larger than the file", [](std::string& b) { PutU32(b, 14, 0x7FFFFFFF); }},
        {"cut inside the mask",
         [](std::string& b) {
             b.pop_back();
             // The size field is shortened along with the file, so that the missing mask byte is
             // the only thing wrong.
             PutU32(b, 14, static_cast<std::uint32_t>(b.size() - 22));
         }},
        {"odd stacked height", [](std::string& b) { PutU32(b, 30, 63); }},
        {"absurd height", [](std::string& b) { PutU32(b, 30, 0x7FFFFFFE); }},
        {"absurd width", [](std::string& b) { PutU32(b, 26, 0x7FFFFFFF); }},
        {"24 bits per pixel", [](std::string& b) { b[36] = 24; }},
        {"index beyond the palette", [](std::string& b) { PutU32(b, 54, 1); }},
        {"PNG image", [](std::string& b) { b.replace(22, 8, "\x89PNG\r\n\x1a\n"); }},
    };
    for (const Damage& damage : damages) ExpectInvalid(SkullIco(), damage, DecodeIco);
}

}  // namespace
