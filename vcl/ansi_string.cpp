/*
 * Walks code page 932 text a whole character at a time, so a trail byte is not mistaken for a
 * searched character or a capital letter. CharLength sets the step for the other scans, which must
 * start on a character boundary. File names are split at '/' first, then each part's encoding is
 * decided separately.
 */
#include "vcl/ansi_string.h"

#include <algorithm>

#include "vcl/utf8.h"

namespace {

bool IsUtf8(std::string_view s) {
    // The early return on 0 also keeps the loop from standing still.
    for (std::size_t pos = 0, n = 0; pos < s.size(); pos += n)
        if ((n = utf8::SequenceLength(s, pos)) == 0) return false;
    return true;
}

}  // namespace

// '/' is never a trail byte in code page 932, so the parts can be told apart before their
// encoding is known.
AnsiString AnsiString::FromFileName(std::string_view bytes) {
    AnsiString path;
    for (std::size_t start = 0;;) {
        // Without another '/', npos is clamped to the size, which ends the loop after this part.
        const std::size_t end = std::min(bytes.find('/', start), bytes.size());
        const std::string_view part = bytes.substr(start, end - start);
        path += IsUtf8(part) ? FromUtf8(part) : AnsiString(part);
        if (end == bytes.size()) return path;
        path += "/";
        start = end + 1;
    }
}

namespace mbcs {

std::size_t CharLength(std::string_view s, std::size_t pos) {
    return IsLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size() ? 2 : 1;
}

std::size_t LastCharStart(std::string_view s) {
    // Scanned from the front, since 5C may be a trail byte: 95 5C gives 0, not 1.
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
    // Counts characters, not bytes: in 41 83 41 42 the final 42 has index 2.
    std::size_t index = 0;
    for (std::size_t i = 0; i < out.size(); i += CharLength(out, i), ++index)
        if (index >= firstChar && out[i] >= 'A' && out[i] <= 'Z')
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
    return out;
}

}  // namespace mbcs
