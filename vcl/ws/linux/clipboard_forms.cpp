/*
 * Builds the clipboard text's forms: both UTF-8 names carry the bytes unchanged, and the Latin-1
 * form is added only if ToLatin1 converts the whole text.
 */
#include "vcl/ws/linux/clipboard_forms.h"

#include <optional>

namespace linux_ws {

namespace {

std::optional<std::string> ToLatin1(const std::string& utf8) {
    std::string latin1;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // Only a CR right before an LF is dropped; a lone CR stays.
        if (byte == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        if (byte < 0x80) {
            latin1 += static_cast<char>(byte);
        } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size()) {
            // Two UTF-8 bytes become one: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            latin1 +=
                static_cast<char>(((byte & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return latin1;
}

}  // namespace

std::vector<ClipboardForm> ClipboardForms(const std::string& utf8) {
    std::vector<ClipboardForm> forms{{"text/plain;charset=utf-8", utf8}, {"UTF8_STRING", utf8}};
    if (std::optional<std::string> latin1 = ToLatin1(utf8)) forms.push_back({"STRING", std::move(*latin1)});
    return forms;
}

}  // namespace linux_ws
