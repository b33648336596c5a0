#include "vcl/ws/text/proportional_widths.h"

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <bit>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace text {

namespace {

// Reads big-endian values of the table, refusing any read past its end and a walk longer than
// the table can mean. Every step of every loop is charged, since each level's count comes from
// the table: a malformed one that points every record of a level at the same list, level after
// level, or whose coverage ranges name every glyph over and over again, would otherwise be
// walked for days. A face has at most 65536 glyphs; beyond those, every step must be paid for
// by bytes of the table.
class Table {
public:
    explicit Table(std::span<const unsigned char> bytes)
        : bytes_(bytes), walksLeft_(65536 + kWalksPerByte * bytes.size()) {}
    void Walk() const {
        if (walksLeft_-- == 0) throw std::out_of_range("GPOS");
    }
    unsigned U16(std::size_t at) const {
        Need(at, 2);
        return (bytes_[at] << 8) | bytes_[at + 1];
    }
    int S16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::size_t U32(std::size_t at) const { return (std::size_t{U16(at)} << 16) | U16(at + 2); }

private:
    void Need(std::size_t at, std::size_t n) const {
        if (at + n > bytes_.size()) throw std::out_of_range("GPOS");
    }
    static constexpr std::size_t kWalksPerByte = 4;
    std::span<const unsigned char> bytes_;
    mutable std::size_t walksLeft_;
};

constexpr unsigned kSinglePositioning = 1, kExtension = 9;
constexpr unsigned kXPlacement = 0x1, kYPlacement = 0x2, kXAdvance = 0x4;

WidthAdjustment Value(const Table& t, std::size_t at, unsigned format) {
    WidthAdjustment value;
    if (format & kXPlacement) value.placement = t.S16(at);
    const std::size_t advanceAt = at + 2 * std::popcount(format & (kXPlacement | kYPlacement));
    if (format & kXAdvance) value.advance = t.S16(advanceAt);
    return value;
}

// Calls add(glyph, coverage index) for each glyph of a coverage table.
template <typename Add>
void ForCoverage(const Table& t, std::size_t at, Add add) {
    const unsigned format = t.U16(at), count = t.U16(at + 2);
    for (unsigned i = 0; i < count; ++i) {
        t.Walk();
        if (format == 1) {
            add(t.U16(at + 4 + 2 * i), i);
        } else if (format == 2) {
            const std::size_t range = at + 4 + 6 * i;
            const unsigned first = t.U16(range), last = t.U16(range + 2), index = t.U16(range + 4);
            for (unsigned g = first; g <= last; ++g) {
                t.Walk();
                add(g, index + (g - first));
            }
        }
    }
}

void SinglePositioning(const Table& t, std::size_t at, std::map<unsigned, WidthAdjustment>& out) {
    const unsigned format = t.U16(at), valueFormat = t.U16(at + 4);
    const std::size_t coverage = at + t.U16(at + 2);
    const std::size_t valueSize = 2 * std::popcount(valueFormat & 0xFF);
    ForCoverage(t, coverage, [&](unsigned glyph, unsigned index) {
        const std::size_t value = format == 1 ? at + 6 : at + 8 + valueSize * index;
        out.emplace(glyph, Value(t, value, valueFormat));
    });
}

}  // namespace

std::map<unsigned, WidthAdjustment> ProportionalWidths(FT_Face face) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &length) != 0 || length == 0) return {};
    std::vector<unsigned char> bytes(length);
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, bytes.data(), &length) != 0) return {};
    return ProportionalWidths(bytes);
}

std::map<unsigned, WidthAdjustment> ProportionalWidths(std::span<const unsigned char> gpos) {
    std::map<unsigned, WidthAdjustment> widths;
    const Table t(gpos);
    try {
        const std::size_t features = t.U16(6), lookups = t.U16(8);
        for (unsigned f = 0, nf = t.U16(features); f < nf; ++f) {
            t.Walk();
            const std::size_t record = features + 2 + 6 * f;
            if (t.U32(record) != FT_MAKE_TAG('p', 'a', 'l', 't')) continue;
            const std::size_t feature = features + t.U16(record + 4);
            for (unsigned i = 0, ni = t.U16(feature + 2); i < ni; ++i) {
                t.Walk();
                const std::size_t lookup = lookups + t.U16(lookups + 2 + 2 * t.U16(feature + 4 + 2 * i));
                const unsigned type = t.U16(lookup);
                for (unsigned s = 0, ns = t.U16(lookup + 4); s < ns; ++s) {
                    t.Walk();
                    std::size_t sub = lookup + t.U16(lookup + 6 + 2 * s);
                    unsigned subType = type;
                    if (type == kExtension) {
                        subType = t.U16(sub + 2);
                        sub += t.U32(sub + 4);
                    }
                    if (subType == kSinglePositioning) SinglePositioning(t, sub, widths);
                }
            }
        }
    } catch (const std::out_of_range&) {
        widths.clear();
    }
    return widths;
}

}  // namespace text
