/*
 * Turns an icon image into square shared-memory buffers, one for each size IconSizes returns, and
 * sets them on the toplevel through a protocol icon object.
 */
#include "vcl/ws/wayland/toplevel_icon.h"

#include <algorithm>

#include "vcl/ws/wayland/icon_pictures.h"

namespace wayland {

ToplevelIcon::ToplevelIcon(const Connection& connection, xdg_toplevel* toplevel, const ws::Image& image) {
    xdg_toplevel_icon_manager_v1* manager = connection.icons();
    const std::vector<int> sizes = IconSizes(image, connection.iconSizes());
    if (manager == nullptr || toplevel == nullptr || sizes.empty()) return;
    icon_.reset(xdg_toplevel_icon_manager_v1_create_icon(manager));
    for (const int size : sizes) {
        auto buffer = std::make_unique<ShmBuffer>(connection.shm(), ws::Size{size, size});
        // Integer division gives the enlargement factor: a 16-pixel image at size 48 is enlarged
        // 48 / 16 = 3 times.
        const std::vector<std::uint32_t> pixels = EnlargedPremultiplied(image, size / image.width);
        std::copy(pixels.begin(), pixels.end(), buffer->pixels());
        xdg_toplevel_icon_v1_add_buffer(icon_.get(), buffer->buffer(), 1);
        buffers_.push_back(std::move(buffer));
    }
    // Comes last because the protocol forbids adding buffers to an icon once it is set.
    xdg_toplevel_icon_manager_v1_set_icon(manager, toplevel, icon_.get());
}

}  // namespace wayland
