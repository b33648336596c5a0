// The reader of a face's proportional widths ('palt' in its GPOS table), on small tables made
// here: what it takes from a well-formed one, and that a malformed one gives nothing, at once.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "vcl/ws/text/proportional_widths.h"

namespace {

// A table as its 16-bit big-endian words.
std::vector<unsigned char> Words(std::initializer_list<int> words) {
    std::vector<unsigned char> bytes;
    for (const int word : words) {
        bytes.push_back(static_cast<unsigned char>((word >> 8) & 0xFF));
        bytes.push_back(static_cast<unsigned char>(word & 0xFF));
    }
    return bytes;
}

constexpr int kPa = ('p' << 8) | 'a', kLt = ('l' << 8) | 't', kKe = ('k' << 8) | 'e', kRn = ('r' << 8) | 'n';

// One feature (tag given) with one lookup of one subtable: a single positioning of format 1
// (one value for every glyph covered) whose coverage lists glyphs 5 and 9, placement -100 and
// advance -200.
std::vector<unsigned char> OneFeature(int tag1, int tag2, bool extension) {
    if (!extension)
        return Words({1, 0,    0,    10,   24,    // header: no script list, features at 10, lookups at 24
                      1, tag1, tag2, 8,           // 10: one feature record, its feature at 18
                      0, 1,    0,                 // 18: the feature: its one lookup is 0
                      1, 4,                       // 24: one lookup, at 28
                      1, 0,    1,    8,           // 28: single positioning, one subtable at 36
                      1, 10,   0x5,  -100, -200,  // 36: format 1, coverage at 46, x placement and advance
                      1, 2,    5,    9});         // 46: coverage: glyphs 5 and 9
    return Words({1, 0,    0,    10,   24,        //
                  1, tag1, tag2, 8,               //
                  0, 1,    0,                     //
                  1, 4,                           //
                  9, 0,    1,    8,               // 28: an extension lookup, its subtable at 36
                  1, 1,    0,    8,               // 36: extension of a single positioning at 44
                  1, 10,   0x5,  -100, -200,      // 44
                  1, 2,    5,    9});             // 54
}

TEST(ProportionalWidths, ReadsSinglePositioningOfThePaltFeatureOnly) {
    for (const bool extension : {false, true}) {
        const auto palt = OneFeature(kPa, kLt, extension);
        const auto widths = text::ProportionalWidths(palt);
        ASSERT_EQ(widths.size(), 2u) << "extension " << extension;
        for (const unsigned glyph : {5u, 9u}) {
            EXPECT_EQ(widths.at(glyph).placement, -100);
            EXPECT_EQ(widths.at(glyph).advance, -200);
        }
        EXPECT_TRUE(text::ProportionalWidths(OneFeature(kKe, kRn, extension)).empty());
    }
}

TEST(ProportionalWidths, MalformedTablesGiveNothing) {
    const auto whole = OneFeature(kPa, kLt, false);
    // Cut anywhere, the table names something past its end.
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_TRUE(text::ProportionalWidths(std::span(whole.data(), size)).empty()) << "cut at " << size;

    // One lookup whose 30000 subtables are one single positioning covering the range of every
    // glyph id: two thousand million glyphs to walk, from a table of 60 kB.
    constexpr int kSubtables = 30000;
    const int subtable = 6 + 2 * kSubtables;
    std::vector<unsigned char> table =
        Words({1, 0, 0, 10, 24, 1, kPa, kLt, 8, 0, 1, 0, 1, 4, 1, 0, kSubtables});
    for (int i = 0; i < kSubtables; ++i)
        table.insert(table.end(), {static_cast<unsigned char>(subtable >> 8),
                                   static_cast<unsigned char>(subtable & 0xFF)});
    const auto single = Words({1, 10, 0x5, -100, -200, 2, 1, 0, 0xFFFF, 0});
    table.insert(table.end(), single.begin(), single.end());
    EXPECT_TRUE(text::ProportionalWidths(table).empty());
}

// Every level of a 58 kB table points all its entries at one entry of the next: 3000 'palt'
// features, each listing lookup 0 ten thousand times, whose 10000 subtables are one single
// positioning with a coverage of an unknown format claiming 65535 entries. Walked as written,
// that is 2 * 10^16 steps; it must be refused as quickly as any other malformed table.
TEST(ProportionalWidths, ATableThatRepeatsItselfAtEveryLevelIsRefusedAtOnce) {
    constexpr int kFeatures = 3000, kIndices = 10000, kSubtables = 10000;
    const int feature = 2 + 6 * kFeatures;                // from the feature list
    const int lookups = 10 + feature + 4 + 2 * kIndices;  // from the table's start
    const int subtable = 6 + 2 * kSubtables;              // from the lookup
    std::vector<int> words{1, 0, 0, 10, lookups, kFeatures};
    for (int f = 0; f < kFeatures; ++f) words.insert(words.end(), {kPa, kLt, feature});
    words.insert(words.end(), {0, kIndices});
    words.insert(words.end(), kIndices, 0);
    words.insert(words.end(), {1, 4, 1, 0, kSubtables});
    words.insert(words.end(), kSubtables, subtable);
    words.insert(words.end(), {1, 10, 0x5, -100, -200, 3, 0xFFFF});
    std::vector<unsigned char> table;
    for (const int word : words)
        table.insert(table.end(), {static_cast<unsigned char>((word >> 8) & 0xFF),
                                   static_cast<unsigned char>(word & 0xFF)});
    ASSERT_LT(table.size(), 65536u);
    EXPECT_TRUE(text::ProportionalWidths(table).empty());
}

}  // namespace
