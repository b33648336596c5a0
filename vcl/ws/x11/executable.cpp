/*
 * Finds the running program's path through /proc/self/exe and cuts the file name from it.
 */
#include "vcl/ws/x11/executable.h"

#include <unistd.h>

#include <climits>

namespace x11 {

std::string ExecutablePathBytes() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    // readlink writes no terminating zero, so n gives the length; a failure gives an empty string.
    return std::string(path, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string ExecutableFileName() {
    const std::string path = ExecutablePathBytes();
    // Without a slash, npos + 1 wraps to 0 and the whole string is kept.
    return path.substr(path.rfind('/') + 1);
}

}  // namespace x11
