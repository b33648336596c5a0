/*
 * Checks a launcher's id one UTF-8 sequence at a time, and takes it out of the environment so that
 * it is used once.
 */
#include "vcl/ws/linux/launch_id.h"

#include <cstdlib>

#include "vcl/utf8.h"

namespace linux_ws {

bool IsLaunchId(std::string_view text) {
    if (text.empty() || text.size() > kLongestLaunchId) return false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8::SequenceLength(text, i);
        // Zero means no well-formed sequence starts here; stepping on by it would also never end
        // the loop.
        if (length == 0) return false;
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        if (length == 1 && (byte(0) < 0x20 || byte(0) == 0x7F)) return false;
        // U+0080 to U+009F, the C1 controls (a line break among them), are C2 80 to C2 9F.
        if (length == 2 && byte(0) == 0xC2 && byte(1) <= 0x9F) return false;
        i += length;
    }
    return true;
}

std::optional<std::string> TakeLaunchId(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr) return std::nullopt;
    std::optional<std::string> id;
    if (IsLaunchId(value)) id = value;
    // The id is already copied: value points into the environment and may not outlive this call.
    unsetenv(variable);
    return id;
}

}  // namespace linux_ws
