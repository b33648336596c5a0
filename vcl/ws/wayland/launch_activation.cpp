/*
 * Holds the launch token from construction until the first Activate, which spends it; later calls
 * return at once.
 */
#include "vcl/ws/wayland/launch_activation.h"

#include "vcl/ws/linux/launch_id.h"

namespace wayland {

LaunchActivation::LaunchActivation(Connection& connection)
    : connection_(connection), token_(linux_ws::TakeLaunchId("XDG_ACTIVATION_TOKEN")) {}

void LaunchActivation::Activate(wl_surface* surface) {
    if (!token_) return;
    if (xdg_activation_v1* activation = connection_.BindActivation())
        xdg_activation_v1_activate(activation, token_->c_str(), surface);
    // Dropped even where no global could be bound, so pending() turns false either way.
    token_.reset();
}

}  // namespace wayland
