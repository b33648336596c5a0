// The running executable's path as the system keeps it: bytes, in no declared encoding.
#pragma once

#include <string>

namespace x11 {

std::string ExecutablePathBytes();
// The part after the last '/'.
std::string ExecutableFileName();

}  // namespace x11
