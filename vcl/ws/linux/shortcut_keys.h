// Key presses as the core knows them, read from an xkbcommon keymap and its state: the
// compositor's on Wayland, the X server's (through xkbcommon-x11) on X11.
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

// The parts of that rule a keyboard without a keymap (an X server's core mapping) uses too.
bool IsLatinLetter(xkb_keysym_t sym);
bool BeyondLatin1(xkb_keysym_t sym);
// The key a symbol names, without modifiers.
KeyInput KeyOfSymbol(xkb_keysym_t sym);

// A keyboard: its keymap and the state of its modifiers and layout.
class XkbKeyboard {
public:
    XkbKeyboard() = default;
    ~XkbKeyboard();
    XkbKeyboard(const XkbKeyboard&) = delete;
    XkbKeyboard& operator=(const XkbKeyboard&) = delete;

    // Made when first asked for; it reads no environment and no include path of the user's:
    // keymaps come whole. nullptr if it cannot be made.
    xkb_context* context();
    // Takes the keymap, with a fresh state; nullptr keeps the one there is. Whether it took one.
    bool Use(xkb_keymap* keymap);
    // The keymap in a file another process shares (a Wayland compositor's): size bytes of text,
    // which may end in a NUL or not; nothing past size is read. The descriptor stays the caller's.
    bool UseFromFile(int fd, std::size_t size);
    bool ready() const { return state_ != nullptr; }
    // The modifiers and layout as the window system reports them; nothing before a keymap.
    void UpdateMask(xkb_mod_mask_t depressed, xkb_mod_mask_t latched, xkb_mod_mask_t locked,
                    xkb_layout_index_t group);
    // Only when ready().
    KeyInput Translate(xkb_keycode_t key) const { return TranslateKey(state_, key); }

private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
};

}  // namespace linux_ws
