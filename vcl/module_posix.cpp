/*
 * Locates code within its loaded module through the dynamic linker, and the program's file through
 * /proc.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "vcl/module.h"

std::uintptr_t ModuleOffset(const void* address) {
    Dl_info info{};
    // With no module found, the full address is returned instead of an offset.
    if (dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
        return reinterpret_cast<std::uintptr_t>(address);
    return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

std::string ExecutablePathBytes() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminator, so its result gives the length; failure yields an empty string.
    return std::string(path, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string ExecutableFileName() {
    const std::string path = ExecutablePathBytes();
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    return path.substr(path.rfind('/') + 1);
}
