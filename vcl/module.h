// Facts about the executable image the class library runs in.
#pragma once

#include <cstdint>

// Offset of a code address from the start of the executable's image.
std::uintptr_t ModuleOffset(const void* address);
