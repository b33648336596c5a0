// A keyboard as xkbcommon keeps it: a keymap (the compositor's on Wayland, the X server's on
// X11) and the state of its modifiers and layout, from which key presses are read by the
// shortcut rule (shortcut_keys.h).
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstddef>

#include "vcl/ws/linux/key_input.h"

namespace linux_ws {

class XkbKeyboard {
public:
    XkbKeyboard() = default;
    ~XkbKeyboard();
    XkbKeyboard(const XkbKeyboard&) = delete;
    XkbKeyboard& operator=(const XkbKeyboard&) = delete;

    // The context keymaps are compiled in, made when first asked for; nullptr if it cannot be.
    // It reads no environment and no include path of the user's: keymaps come whole.
    xkb_context* context();
    // Takes the keymap (owned from then on) with a fresh state; nullptr keeps the one there is.
    // Whether a keymap was taken.
    bool Use(xkb_keymap* keymap);
    // The keymap in a file another process shares (see KeymapFromFile); the descriptor stays
    // the caller's.
    bool UseFromFile(int fd, std::size_t size);
    // Whether there is a keymap to read keys by.
    bool ready() const { return state_ != nullptr; }
    // The modifiers and layout as the window system reports them; nothing before a keymap.
    void UpdateMask(xkb_mod_mask_t depressed, xkb_mod_mask_t latched, xkb_mod_mask_t locked,
                    xkb_layout_index_t group);
    // An XKB keycode pressed, by the shortcut rule; only when ready().
    KeyInput Translate(xkb_keycode_t key) const;

private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
};

}  // namespace linux_ws
