// Facts about the executable image the class library runs in.
#pragma once

#include <cstdint>
#include <string>

// Offset of a code address from the start of the executable's image.
std::uintptr_t ModuleOffset(const void* address);

// The running executable's path as a POSIX system keeps it: bytes, in no declared encoding.
std::string ExecutablePathBytes();
// The part of that path after the last '/'.
std::string ExecutableFileName();
