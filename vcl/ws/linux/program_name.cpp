/*
 * Turns the executable's file name bytes into UTF-8 by way of AnsiString, which does the decoding.
 */
#include "vcl/ws/linux/program_name.h"

#include "vcl/ansi_string.h"
#include "vcl/module.h"

namespace linux_ws {

std::string ProgramNameUtf8(const std::string& fileNameBytes) {
    return AnsiString::FromFileName(fileNameBytes).ToUtf8();
}

std::string ProgramName() { return ProgramNameUtf8(ExecutableFileName()); }

}  // namespace linux_ws
