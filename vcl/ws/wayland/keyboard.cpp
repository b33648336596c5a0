/*
 * Reduces a key press to the few keys and modifiers the core acts on. ShortcutSym settles which
 * symbol the key stands for regardless of Shift, and TranslateKey maps that symbol and adds the
 * modifiers in effect.
 */
#include "vcl/ws/wayland/keyboard.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace wayland {

namespace {

constexpr xkb_keycode_t kEvdevOffset = 8;

// Level 0 is the unshifted one. Of several symbols the first counts; a key without any gives
// NoSymbol.
xkb_keysym_t LevelOneSym(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout) {
    const xkb_keysym_t* syms = nullptr;
    return xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &syms) > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

bool IsLatinLetter(xkb_keysym_t sym) {
    return (sym >= XKB_KEY_a && sym <= XKB_KEY_z) || (sym >= XKB_KEY_A && sym <= XKB_KEY_Z);
}

xkb_keysym_t ShortcutSym(xkb_state* state, xkb_keycode_t key) {
    xkb_keymap* keymap = xkb_state_get_keymap(state);
    const xkb_keysym_t active = LevelOneSym(keymap, key, xkb_state_key_get_layout(state, key));
    // Latin-1 symbols end at 0xFF, and Return, Escape and the keypad start from 0xFF00. What lies
    // between, such as the Cyrillic es at 0x6D3 on the C key, goes on to the search through the
    // other layouts, lowest index first.
    if (IsLatinLetter(active) || active <= 0xFF || active >= 0xFF00) return active;
    for (xkb_layout_index_t layout = 0; layout < xkb_keymap_num_layouts_for_key(keymap, key); ++layout)
        if (const xkb_keysym_t sym = LevelOneSym(keymap, key, layout); IsLatinLetter(sym)) return sym;
    // No layout types a Latin letter there: the key in the place of C on a US keyboard is C.
    return key == KEY_C + kEvdevOffset ? XKB_KEY_c : active;
}

}  // namespace

KeyInput TranslateKey(xkb_state* state, xkb_keycode_t key) {
    const xkb_keysym_t sym = ShortcutSym(state, key);
    KeyInput input{ws::Key::Other, ws::kNoModifier, sym == XKB_KEY_space};
    if (sym == XKB_KEY_Return || sym == XKB_KEY_KP_Enter)
        input.key = ws::Key::Enter;
    else if (sym == XKB_KEY_Escape)
        input.key = ws::Key::Escape;
    else if (sym == XKB_KEY_c || sym == XKB_KEY_C)
        input.key = ws::Key::C;
    const auto active = [state](const char* name) {
        // The result is negative for a modifier the keymap lacks, so it must be compared with 0
        // rather than taken as a truth value.
        return xkb_state_mod_name_is_active(state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    if (active(XKB_MOD_NAME_SHIFT)) input.modifiers |= ws::kShift;
    if (active(XKB_MOD_NAME_CTRL)) input.modifiers |= ws::kControl;
    if (active(XKB_MOD_NAME_ALT)) input.modifiers |= ws::kAlt;
    if (active(XKB_MOD_NAME_LOGO)) input.modifiers |= ws::kSuper;
    return input;
}

}  // namespace wayland
