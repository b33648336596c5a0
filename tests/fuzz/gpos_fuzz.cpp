// Feeds arbitrary bytes to the reader of a face's proportional widths as the face's GPOS table,
// which comes from a font file as it is: it must give widths or none, never read outside the
// table, crash or take long.
#include <cstddef>
#include <cstdint>
#include <span>

#include "vcl/ws/text/proportional_widths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    text::ProportionalWidths(std::span<const unsigned char>(data, size));
    return 0;
}
