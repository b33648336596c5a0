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
// a letter beyond Latin-1 (a Russian or Greek layout), the Latin one another layout of the
// keymap has on the same key, or else the letter of the key's place on a US keyboard; so Ctrl+C
// works on every layout. Caps Lock and Num Lock are states, not modifiers of a shortcut, so
// they are left out. key is an XKB keycode (evdev's plus 8).
KeyInput TranslateKey(xkb_state* state, xkb_keycode_t key);

}  // namespace wayland
