#include "vcl/ws/linux/launch_id.h"

#include <cstdlib>

#include "vcl/utf8.h"

namespace linux_ws {

bool IsLaunchId(std::string_view text) {
    if (text.empty() || text.size() > kLongestLaunchId) return false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8::SequenceLength(text, i);
        if (length == 0) return false;
        if (length == 1 && (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F)) return false;
        i += length;
    }
    return true;
}

std::optional<std::string> TakeLaunchId(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr) return std::nullopt;
    std::optional<std::string> id;
    if (IsLaunchId(value)) id = value;
    unsetenv(variable);
    return id;
}

}  // namespace linux_ws
