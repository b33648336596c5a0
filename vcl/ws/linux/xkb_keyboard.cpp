/*
 * Keeps one xkbcommon context, keymap and state. Use() must have taken a keymap before
 * UpdateMask() has any effect or Translate() can read a key by it.
 */
#include "vcl/ws/linux/xkb_keyboard.h"

#include "vcl/ws/linux/shortcut_keys.h"

namespace linux_ws {

XkbKeyboard::~XkbKeyboard() {
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

xkb_context* XkbKeyboard::context() {
    if (context_ == nullptr)
        context_ = xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                                  XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    return context_;
}

bool XkbKeyboard::Use(xkb_keymap* keymap) {
    if (keymap == nullptr) return false;
    // Unreferencing null does nothing, so the first keymap needs no case of its own.
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    // The new state has no modifiers down and the first layout, until UpdateMask() reports the
    // current ones.
    state_ = xkb_state_new(keymap_);
    return true;
}

bool XkbKeyboard::UseFromFile(int fd, std::size_t size) { return Use(KeymapFromFile(context(), fd, size)); }

void XkbKeyboard::UpdateMask(xkb_mod_mask_t depressed, xkb_mod_mask_t latched, xkb_mod_mask_t locked,
                             xkb_layout_index_t group) {
    // The two zeros are the depressed and latched layouts; `group` goes in as the locked one.
    if (state_ != nullptr) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

KeyInput XkbKeyboard::Translate(xkb_keycode_t key) const { return TranslateKey(state_, key); }

}  // namespace linux_ws
