#include "vcl/ws/wayland/decor_library.h"

#include "vcl/ws/linux/system_library.h"

namespace wayland {

const DecorLibrary& Decor() {
    static const DecorLibrary library = [] {
        const linux_ws::SystemLibrary decor("libdecor-0.so.0");
        DecorLibrary functions{};
#define WS_DECOR_BIND(name) decor.Bind(functions.name##_, "libdecor_" #name);
        WS_DECOR_FUNCTIONS(WS_DECOR_BIND)
#undef WS_DECOR_BIND
        return functions;
    }();
    return library;
}

}  // namespace wayland
