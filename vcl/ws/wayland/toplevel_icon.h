// A window's icon as xdg-toplevel-icon hands it to the compositor (a taskbar's or a window
// switcher's picture of it): the pictures icon_pictures.h chooses, in shared memory. The
// compositor may read them for as long as the icon object lives; both go with the window's role.
#pragma once

#include <memory>
#include <vector>

#include "vcl/ws/wayland/connection.h"
#include "vcl/ws/wayland/shm_buffer.h"

namespace wayland {

class ToplevelIcon {
public:
    // Sets the icon on the toplevel, which takes it with the surface's next commit. Nothing is
    // sent where the compositor does not offer toplevel icons or the picture is not square.
    ToplevelIcon(const Connection& connection, xdg_toplevel* toplevel, const ws::Image& image);
    ToplevelIcon(const ToplevelIcon&) = delete;
    ToplevelIcon& operator=(const ToplevelIcon&) = delete;

private:
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
    Proxy<xdg_toplevel_icon_v1> icon_;  // destroyed before the buffers it names
};

}  // namespace wayland
