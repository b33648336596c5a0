// Code page 932 text in the encodings of other locales, where iconv converts (POSIX systems).
#pragma once

#include <string>

#include "vcl/ansi_string.h"

// The text in the named encoding (an iconv name, such as nl_langinfo(CODESET) gives). A
// character the encoding lacks becomes its transliteration where iconv has one, else '?'.
// Throws EConvertError when iconv knows no such conversion.
std::string ToEncoding(const AnsiString& text, const std::string& encoding);
