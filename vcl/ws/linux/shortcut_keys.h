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
    // which may end in a NUL or not; nothing past size is read. The descriptor becomes the
    // keyboard's, kept until Load() reads it: compiling a keymap takes milliseconds the first
    // picture should not wait for, and a program may never see a key.
    void KeepFile(int fd, std::size_t size);
    // Reads the file kept, if any (one that does not compile leaves the keymap there was);
    // whether there is a keymap to translate keys with.
    bool Load();
    // Whether there is a keymap now; a file kept is not one until it is loaded.
    bool ready() const { return state_ != nullptr; }
    // The modifiers and layout as the window system reports them; they go to each keymap taken,
    // also one taken after them.
    void UpdateMask(xkb_mod_mask_t depressed, xkb_mod_mask_t latched, xkb_mod_mask_t locked,
                    xkb_layout_index_t group);
    // Only when ready().
    KeyInput Translate(xkb_keycode_t key) const { return TranslateKey(state_, key); }

private:
    void DropFile();

    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    int file_ = -1;  // kept, not yet read
    std::size_t fileSize_ = 0;
    struct Mask {
        xkb_mod_mask_t depressed = 0, latched = 0, locked = 0;
        xkb_layout_index_t group = 0;
    } mask_;
};

}  // namespace linux_ws
