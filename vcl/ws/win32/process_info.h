// Facts the system keeps about the running process.
#pragma once

#include <string>

#include "vcl/ansi_string.h"
#include "vcl/ws/window_system.h"

namespace win32 {

AnsiString ModulePath();
// The executable's file name without folder and extension: the program's windows are named
// after it, so the library names no program.
std::wstring ProgramName();
// How the launcher asked the first window to be shown (STARTUPINFO).
ws::ShowRequest LauncherShowRequest();

}  // namespace win32
