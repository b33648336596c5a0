#include "vcl/ws/wayland/client_library.h"

#include "vcl/ws/linux/system_library.h"

namespace wayland {

const ClientLibrary& Client() {
    static const ClientLibrary library = [] {
        const linux_ws::SystemLibrary client("libwayland-client.so.0");
        ClientLibrary functions{};
#define WS_WAYLAND_CLIENT_BIND(name) client.Bind(functions.name##_, "wl_" #name);
        WS_WAYLAND_CLIENT_FUNCTIONS(WS_WAYLAND_CLIENT_BIND)
#undef WS_WAYLAND_CLIENT_BIND
        return functions;
    }();
    return library;
}

}  // namespace wayland
