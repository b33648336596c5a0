/*
 * Fills a table of function pointers by expanding the header's list: display_flush, for example,
 * is looked up as "wl_display_flush" and stored in display_flush_.
 */
#include "vcl/ws/wayland/client_library.h"

#include "vcl/ws/linux/system_library.h"

namespace wayland {

namespace {

void BindAll(const linux_ws::SystemLibrary& client, ClientLibrary& functions) {
#define WS_WAYLAND_CLIENT_BIND(name) client.Bind(functions.name##_, "wl_" #name);
    WS_WAYLAND_CLIENT_FUNCTIONS(WS_WAYLAND_CLIENT_BIND)
#undef WS_WAYLAND_CLIENT_BIND
}

}  // namespace

const ClientLibrary& Client() { return linux_ws::Opened<ClientLibrary, BindAll>("libwayland-client.so.0"); }

}  // namespace wayland
