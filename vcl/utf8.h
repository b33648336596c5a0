// UTF-8 well-formedness, as the layout reader and the code page conversion need it.
#pragma once

#include <cstddef>
#include <string_view>

namespace utf8 {

// Length of the well-formed UTF-8 sequence at s[pos], or 0 when it is malformed (cut short,
// overlong, a surrogate or beyond U+10FFFF).
std::size_t SequenceLength(std::string_view s, std::size_t pos);

}  // namespace utf8
