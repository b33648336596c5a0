// The program's name where a window system wants it as UTF-8 (X11's WM_CLASS, Wayland's app
// id): the executable's file name, its bytes read as a path is (UTF-8 where they are, code
// page 932 elsewhere), so a copy named on Windows still sends valid UTF-8.
#pragma once

#include <string>

namespace linux_ws {

std::string ProgramNameUtf8(const std::string& fileNameBytes);
// The running executable's.
std::string ProgramName();

}  // namespace linux_ws
