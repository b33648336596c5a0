#include "vcl/error_reports.h"

#include <cstdio>

AnsiString HandlerErrorText(const AnsiString& message) {
    const std::string& s = message.Bytes();
    if (s.empty()) return message;
    // A single-byte character at or below '.' (the full stop, space, line break, "!".."-")
    // already ends a sentence well enough; any other character, double-byte ones included, does not.
    const std::string_view last = std::string_view(s).substr(mbcs::LastCharStart(s));
    return last > "." ? message + "." : message;
}

AnsiString StartupErrorText(const char* kind, const AnsiString& moduleFileName, std::uintptr_t address,
                            const AnsiString& message) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(address));
    const AnsiString arose = AnsiString(kind) + AnsiString::FromUtf8("がモジュール ") + moduleFileName +
                             AnsiString::FromUtf8(" の ") + AnsiString(hex) +
                             AnsiString::FromUtf8(" で発生しました。");
    const bool stop = !message.IsEmpty() && message.Bytes().back() != '.';
    return arose + "\r\n" + message + (stop ? "." : "");
}
