/*
 * Converts in both directions by calling the system twice, first to measure the result and then to
 * fill a buffer of that size.
 */
#include "vcl/ws/win32/text.h"

#include "vcl/ws/win32/win32_api.h"

namespace win32 {

namespace {
constexpr UINT kShiftJis = 932;
}

std::wstring Wide(const AnsiString& text) {
    const std::string& bytes = text.Bytes();
    // The system call rejects a zero length, so empty text returns early.
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(kShiftJis, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(kShiftJis, 0, bytes.data(), size, wide.data(), n);
    return wide;
}

AnsiString Ansi(std::wstring_view text) {
    if (text.empty()) return AnsiString();
    const int size = static_cast<int>(text.size());
    // With an explicit length no terminator is counted, and embedded nulls are converted like
    // other characters.
    const int n = WideCharToMultiByte(kShiftJis, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(kShiftJis, 0, text.data(), size, bytes.data(), n, nullptr, nullptr);
    return AnsiString(bytes);
}

}  // namespace win32
