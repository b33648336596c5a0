// Owners of Wayland objects: each destroys its object when it goes.
#pragma once

#include "vcl/ws/wayland/decor_library.h"

#include <memory>

#include "fractional-scale-v1-client-protocol.h"
#include "gtk-shell-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-dialog-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"
#include "xdg-toplevel-icon-v1-client-protocol.h"

namespace wayland {

// Whether the object was bound at a version that has the request (its `since`): a request above
// it is a protocol error, which ends the connection.
template <typename T>
bool Has(T* object, uint32_t since) {
    return wl_proxy_get_version(reinterpret_cast<wl_proxy*>(object)) >= since;
}

// The protocol code makes each destructor a static inline function, which a template cannot
// take as an argument; one overload per kind of object instead.
struct ProxyDeleter {
    void operator()(wl_display* p) const { wl_display_disconnect(p); }
    void operator()(wl_registry* p) const { wl_registry_destroy(p); }
    void operator()(wl_compositor* p) const { wl_compositor_destroy(p); }
    void operator()(wl_shm* p) const { wl_shm_destroy(p); }
    void operator()(wl_seat* p) const { wl_seat_destroy(p); }
    void operator()(wl_output* p) const { wl_output_destroy(p); }
    void operator()(wl_data_device_manager* p) const { wl_data_device_manager_destroy(p); }
    // Objects bound below their release request's version can only be forgotten by the client.
    void operator()(wl_data_device* p) const {
        if (Has(p, WL_DATA_DEVICE_RELEASE_SINCE_VERSION))
            wl_data_device_release(p);
        else
            wl_data_device_destroy(p);
    }
    void operator()(wl_data_source* p) const { wl_data_source_destroy(p); }
    void operator()(wl_keyboard* p) const {
        if (Has(p, WL_KEYBOARD_RELEASE_SINCE_VERSION))
            wl_keyboard_release(p);
        else
            wl_keyboard_destroy(p);
    }
    void operator()(wl_pointer* p) const {
        if (Has(p, WL_POINTER_RELEASE_SINCE_VERSION))
            wl_pointer_release(p);
        else
            wl_pointer_destroy(p);
    }
    void operator()(wl_surface* p) const { wl_surface_destroy(p); }
    void operator()(wl_buffer* p) const { wl_buffer_destroy(p); }
    void operator()(wl_callback* p) const { wl_callback_destroy(p); }
    void operator()(xdg_wm_base* p) const { xdg_wm_base_destroy(p); }
    void operator()(xdg_surface* p) const { xdg_surface_destroy(p); }
    void operator()(xdg_toplevel* p) const { xdg_toplevel_destroy(p); }
    void operator()(zxdg_decoration_manager_v1* p) const { zxdg_decoration_manager_v1_destroy(p); }
    void operator()(zxdg_toplevel_decoration_v1* p) const { zxdg_toplevel_decoration_v1_destroy(p); }
    void operator()(zxdg_output_manager_v1* p) const { zxdg_output_manager_v1_destroy(p); }
    void operator()(zxdg_output_v1* p) const { zxdg_output_v1_destroy(p); }
    void operator()(xdg_activation_v1* p) const { xdg_activation_v1_destroy(p); }
    void operator()(wp_viewporter* p) const { wp_viewporter_destroy(p); }
    void operator()(wp_viewport* p) const { wp_viewport_destroy(p); }
    void operator()(xdg_wm_dialog_v1* p) const { xdg_wm_dialog_v1_destroy(p); }
    void operator()(xdg_dialog_v1* p) const { xdg_dialog_v1_destroy(p); }
    void operator()(xdg_toplevel_icon_manager_v1* p) const { xdg_toplevel_icon_manager_v1_destroy(p); }
    void operator()(xdg_toplevel_icon_v1* p) const { xdg_toplevel_icon_v1_destroy(p); }
    void operator()(gtk_shell1* p) const { gtk_shell1_destroy(p); }
    void operator()(gtk_surface1* p) const { gtk_surface1_destroy(p); }
    void operator()(libdecor* p) const { libdecor_unref(p); }
};

template <typename T>
using Proxy = std::unique_ptr<T, ProxyDeleter>;

}  // namespace wayland
