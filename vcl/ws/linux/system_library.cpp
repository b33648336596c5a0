/*
 * Opens a shared library and looks up its functions by name, turning a failure of either into an
 * exception that carries the loader's own message.
 */
#include "vcl/ws/linux/system_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace linux_ws {

namespace {

std::string LastError() {
    const char* error = dlerror();
    return error != nullptr ? error : "unknown error";
}

}  // namespace

SystemLibrary::SystemLibrary(const char* soname)
    : soname_(soname), handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) throw std::runtime_error("cannot load " + soname_ + ": " + LastError());
}

void* SystemLibrary::Symbol(const char* name) const {
    // Clears an error left by an earlier call, so that LastError() tells of this lookup.
    dlerror();
    void* symbol = dlsym(handle_, name);
    if (symbol == nullptr) throw std::runtime_error(soname_ + " has no " + name + ": " + LastError());
    return symbol;
}

}  // namespace linux_ws
