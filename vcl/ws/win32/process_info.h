// Facts the system keeps about the running process.
#pragma once

#include "vcl/ansi_string.h"
#include "vcl/ws/window_system.h"

namespace win32 {

AnsiString ModulePath();
// How the launcher asked the first window to be shown (STARTUPINFO).
ws::ShowRequest LauncherShowRequest();

}  // namespace win32
