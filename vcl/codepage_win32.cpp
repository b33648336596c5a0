// Code page 932 <-> UTF-8 through the system's own conversion tables.
#include <windows.h>

#include "vcl/ansi_string.h"
#include "vcl/exceptions.h"

namespace {

constexpr UINT kShiftJis = 932;

std::wstring Widen(UINT codePage, DWORD flags, std::string_view text) {
    // The system call fails on a length of zero, which would turn empty text into an EConvertError
    // below.
    if (text.empty()) return {};
    // This first call only measures. The length is passed explicitly, so no terminating null is
    // counted or written.
    int n = MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) throw EConvertError(AnsiString("Text is not valid UTF-8"));
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Narrow(UINT codePage, const std::wstring& wide) {
    if (wide.empty()) return {};
    // Characters the code page lacks become '?' (the default character).
    int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

}  // namespace

AnsiString AnsiString::FromUtf8(std::string_view utf8) {
    // UTF-16 is the step between the two encodings. The strict flag makes malformed UTF-8 yield a
    // count of 0, which Widen raises as EConvertError.
    return AnsiString(Narrow(kShiftJis, Widen(CP_UTF8, MB_ERR_INVALID_CHARS, utf8)));
}

// Without the strict flag, malformed code page 932 bytes do not make the conversion fail.
std::string AnsiString::ToUtf8() const { return Narrow(CP_UTF8, Widen(kShiftJis, 0, bytes_)); }
