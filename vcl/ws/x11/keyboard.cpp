#include "vcl/ws/x11/keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

namespace x11 {

Keyboard::Keyboard(Display* display)
    : display_(display),
      context_(xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                              XKB_CONTEXT_NO_ENVIRONMENT_NAMES))) {}

Keyboard::~Keyboard() {
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

void Keyboard::Load() {
    stale_ = false;
    xcb_connection_t* connection = XGetXCBConnection(display_);
    if (context_ == nullptr || !xkb_x11_setup_xkb_extension(
                                   connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    xkb_keymap* keymap = device < 0 ? nullptr
                                    : xkb_x11_keymap_new_from_device(context_, connection, device,
                                                                     XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) return;
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = xkb_state_new(keymap_);
}

// The event carries the modifiers and the layout as they were at the press; the core
// modifiers are XKB's first eight real ones.
linux_ws::KeyInput Keyboard::Translate(const XKeyEvent& event) {
    if (stale_) Load();
    if (state_ == nullptr) return {ws::Key::Other, ws::kNoModifier, false};
    xkb_state_update_mask(state_, event.state & 0xFF, 0, 0, 0, 0, XkbGroupForCoreState(event.state));
    return linux_ws::TranslateKey(state_, event.keycode);
}

}  // namespace x11
