/*
 * Measures code addresses from __ImageBase, which the linker places at the image's start.
 */
#include <windows.h>

#include "vcl/module.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

std::uintptr_t ModuleOffset(const void* address) {
    return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(&__ImageBase);
}
