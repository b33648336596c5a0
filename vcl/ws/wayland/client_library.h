// libwayland-client, opened when the program tries a Wayland session: a program on X11 never
// loads it. Include this in place of <wayland-client.h>, before any protocol's header: the
// wl_display_* and wl_proxy_* calls after it, the protocols' own included, go through the
// library opened here. The protocols' interfaces, the core one's too, are compiled in.
#pragma once

#include <wayland-client-core.h>

namespace wayland {

#define WS_WAYLAND_CLIENT_FUNCTIONS(F) \
    F(display_cancel_read)             \
    F(display_connect)                 \
    F(display_disconnect)              \
    F(display_dispatch_pending)        \
    F(display_flush)                   \
    F(display_get_error)               \
    F(display_get_fd)                  \
    F(display_get_protocol_error)      \
    F(display_prepare_read)            \
    F(display_read_events)             \
    F(display_roundtrip)               \
    F(proxy_add_listener)              \
    F(proxy_destroy)                   \
    F(proxy_get_version)               \
    F(proxy_marshal_flags)

struct ClientLibrary {
#define WS_WAYLAND_CLIENT_FIELD(name) decltype(&::wl_##name) name##_;
    WS_WAYLAND_CLIENT_FUNCTIONS(WS_WAYLAND_CLIENT_FIELD)
#undef WS_WAYLAND_CLIENT_FIELD
};

// The library, opened on the first call; throws std::runtime_error when it cannot be.
const ClientLibrary& Client();

}  // namespace wayland

#define wl_display_cancel_read wayland::Client().display_cancel_read_
#define wl_display_connect wayland::Client().display_connect_
#define wl_display_disconnect wayland::Client().display_disconnect_
#define wl_display_dispatch_pending wayland::Client().display_dispatch_pending_
#define wl_display_flush wayland::Client().display_flush_
#define wl_display_get_error wayland::Client().display_get_error_
#define wl_display_get_fd wayland::Client().display_get_fd_
#define wl_display_get_protocol_error wayland::Client().display_get_protocol_error_
#define wl_display_prepare_read wayland::Client().display_prepare_read_
#define wl_display_read_events wayland::Client().display_read_events_
#define wl_display_roundtrip wayland::Client().display_roundtrip_
#define wl_proxy_add_listener wayland::Client().proxy_add_listener_
#define wl_proxy_destroy wayland::Client().proxy_destroy_
#define wl_proxy_get_version wayland::Client().proxy_get_version_
#define wl_proxy_marshal_flags wayland::Client().proxy_marshal_flags_

#include <wayland-client-protocol.h>
