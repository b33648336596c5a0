/*
 * Converts between integers and decimal text, and passes the alert on to the window system.
 */
#include "vcl/sysutils.h"

#include <charconv>
#include <string>

#include "vcl/application.h"
#include "vcl/exceptions.h"

int StrToInt(const AnsiString& text) {
    const std::string& s = text.Bytes();
    const char* first = s.data();
    const char* last = s.data() + s.size();
    const bool plus = first != last && *first == '+';  // from_chars takes only '-'
    if (plus) ++first;
    int value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // Once its plus is skipped, "+-5" would parse as -5, hence the extra test; "12 " fails because
    // parsing stops before the end.
    if (first == last || (plus && *first == '-') || error != std::errc() || end != last)
        throw EConvertError(AnsiString("'") + text + AnsiString::FromUtf8("' は整数値ではありません"));
    return value;
}

AnsiString IntToStr(int value) { return AnsiString(std::to_string(value)); }

void Beep() { Application->Backend().Beep(); }
