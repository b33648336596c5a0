// Text at the Windows boundary: the program's code page 932 bytes to and from UTF-16.
#pragma once

#include <string>
#include <string_view>

#include "vcl/ansi_string.h"

namespace win32 {

std::wstring Wide(const AnsiString& text);
// Characters that code page 932 lacks become '?'.
AnsiString Ansi(std::wstring_view text);

}  // namespace win32
