// Text on the system clipboard.
#pragma once

#include "vcl/ansi_string.h"
#include "vcl/ws/win32/win32_api.h"

namespace win32 {

// Replaces the clipboard's contents with the text, owned by `owner`; false when the clipboard
// cannot be had.
bool PutTextOnClipboard(HWND owner, const AnsiString& text);

}  // namespace win32
