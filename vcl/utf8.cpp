/*
 * Validates a single UTF-8 sequence: the lead byte picks the length, then the remaining space, the
 * continuation bytes and the second byte's range are checked in turn.
 */
#include "vcl/utf8.h"

namespace utf8 {

// pos must be below s.size(), because the lead byte is read before the bounds test.
std::size_t SequenceLength(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    const unsigned char b = byte(0);
    // Stray continuation bytes, C0, C1 and F5 to FF start no sequence and give 0.
    const std::size_t n = b < 0x80                 ? 1
                          : b >= 0xC2 && b <= 0xDF ? 2
                          : b >= 0xE0 && b <= 0xEF ? 3
                          : b >= 0xF0 && b <= 0xF4 ? 4
                                                   : 0;
    if (n == 0 || pos + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
    if ((b == 0xE0 && byte(1) < 0xA0) || (b == 0xED && byte(1) > 0x9F) || (b == 0xF0 && byte(1) < 0x90) ||
        (b == 0xF4 && byte(1) > 0x8F))
        return 0;
    return n;
}

}  // namespace utf8
