// Key presses as the core knows them, read from an xkbcommon keymap: the compositor's on
// Wayland, the X server's (through xkbcommon-x11) on X11.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstddef>

#include "vcl/ws/linux/key_input.h"

namespace linux_ws {

// The key as a shortcut sees it: the unshifted symbol of the active layout, or, where that is
// a character beyond Latin-1 (Russian, Greek, Georgian, Armenian: legacy or Unicode keysyms),
// the Latin letter another layout of the keymap has on the same key, or else the letter of the
// key's place on a US keyboard; so Ctrl+C works on every layout. Caps Lock and Num Lock are
// states, not modifiers of a shortcut, so they are left out. key is an XKB keycode.
KeyInput TranslateKey(xkb_state* state, xkb_keycode_t key);

// The keymap in a file another process shares (a Wayland compositor's): size bytes of text,
// which may end in a NUL or not. Nothing past size is read; nullptr if it cannot be read or
// compiled. The descriptor stays the caller's.
xkb_keymap* KeymapFromFile(xkb_context* context, int fd, std::size_t size);

}  // namespace linux_ws
