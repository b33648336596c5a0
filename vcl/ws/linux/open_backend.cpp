// The window system of a Linux session: Wayland's when WAYLAND_DISPLAY names a compositor that
// offers what the program needs, X11's otherwise (also under a Wayland compositor, through
// Xwayland, when it lacks something).
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "vcl/ws/wayland/wayland_backend.h"
#include "vcl/ws/x11/x11_backend.h"

namespace ws {

std::unique_ptr<Backend> Backend::Open() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland == nullptr || *wayland == '\0') return x11::OpenX11Backend();
    std::string whyNotWayland;
    try {
        return wayland::OpenWaylandBackend();
    } catch (const std::runtime_error& error) {
        whyNotWayland = error.what();
    }
    try {
        return x11::OpenX11Backend();
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(whyNotWayland + "; " + error.what());
    }
}

}  // namespace ws
