#include "vcl/ansi_string.h"

namespace mbcs {

std::size_t CharLength(std::string_view s, std::size_t pos) {
    return IsLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size() ? 2 : 1;
}

std::size_t LastCharStart(std::string_view s) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) last = i;
    return last;
}

std::size_t FindChar(std::string_view s, char c) {
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i))
        if (s[i] == c) return i;
    return std::string_view::npos;
}

std::size_t FindLastChar(std::string_view s, char c) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i))
        if (s[i] == c) found = i;
    return found;
}

std::string LowerCaseFrom(std::string_view s, std::size_t firstChar) {
    std::string out(s);
    std::size_t index = 0;
    for (std::size_t i = 0; i < out.size(); i += CharLength(out, i), ++index)
        if (index >= firstChar && out[i] >= 'A' && out[i] <= 'Z')
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
    return out;
}

}  // namespace mbcs
