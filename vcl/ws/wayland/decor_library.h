// libdecor, for title bars drawn by the program where the compositor draws none, opened once
// the first picture is shown where the compositor draws no title bars: sway, KDE and X11 never
// load it. Include this in place of <libdecor.h>; the libdecor_* calls after it go through the
// library opened here.
#pragma once

#include "vcl/ws/wayland/client_library.h"

#include <libdecor.h>

namespace wayland {

#define WS_DECOR_FUNCTIONS(F)         \
    F(configuration_get_content_size) \
    F(configuration_get_window_state) \
    F(decorate)                       \
    F(dispatch)                       \
    F(frame_commit)                   \
    F(frame_get_xdg_toplevel)         \
    F(frame_map)                      \
    F(frame_set_app_id)               \
    F(frame_set_max_content_size)     \
    F(frame_set_min_content_size)     \
    F(frame_set_title)                \
    F(frame_unref)                    \
    F(frame_unset_capabilities)       \
    F(get_fd)                         \
    F(new)                            \
    F(state_free)                     \
    F(state_new)                      \
    F(unref)

struct DecorLibrary {
#define WS_DECOR_FIELD(name) decltype(&::libdecor_##name) name##_;
    WS_DECOR_FUNCTIONS(WS_DECOR_FIELD)
#undef WS_DECOR_FIELD
};

// The library, opened on the first call; throws std::runtime_error when it cannot be.
const DecorLibrary& Decor();

}  // namespace wayland

#define libdecor_configuration_get_content_size wayland::Decor().configuration_get_content_size_
#define libdecor_configuration_get_window_state wayland::Decor().configuration_get_window_state_
#define libdecor_decorate wayland::Decor().decorate_
#define libdecor_dispatch wayland::Decor().dispatch_
#define libdecor_frame_commit wayland::Decor().frame_commit_
#define libdecor_frame_get_xdg_toplevel wayland::Decor().frame_get_xdg_toplevel_
#define libdecor_frame_map wayland::Decor().frame_map_
#define libdecor_frame_set_app_id wayland::Decor().frame_set_app_id_
#define libdecor_frame_set_max_content_size wayland::Decor().frame_set_max_content_size_
#define libdecor_frame_set_min_content_size wayland::Decor().frame_set_min_content_size_
#define libdecor_frame_set_title wayland::Decor().frame_set_title_
#define libdecor_frame_unref wayland::Decor().frame_unref_
#define libdecor_frame_unset_capabilities wayland::Decor().frame_unset_capabilities_
#define libdecor_get_fd wayland::Decor().get_fd_
#define libdecor_new wayland::Decor().new_
#define libdecor_state_free wayland::Decor().state_free_
#define libdecor_state_new wayland::Decor().state_new_
#define libdecor_unref wayland::Decor().unref_
