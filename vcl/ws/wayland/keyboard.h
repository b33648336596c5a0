// Key presses as the core knows them, from the compositor's keymap by xkbcommon.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include "vcl/ws/window_system.h"

namespace wayland {

struct KeyInput {
    ws::Key key;
    unsigned modifiers;
    bool space;  // the key that presses a focused button
};

// The key as a shortcut sees it: the unshifted symbol of the active layout, or, where that is
// not a Latin letter (a Russian or Greek layout), the Latin one another layout of the keymap
// has on the same key, so Ctrl+C is the same physical key whatever the layout. Caps Lock and
// Num Lock are states, not modifiers of a shortcut, so they are left out.
KeyInput TranslateKey(xkb_state* state, xkb_keycode_t key);

}  // namespace wayland
