/*
 * Turns XKB key codes into the core's keys and keeps the keymap and state this needs. TranslateKey
 * picks a symbol with ShortcutSym, maps it with KeyOfSymbol and adds the modifiers in effect.
 * XkbKeyboard supplies the state: a keymap comes directly through Use, or as a descriptor that
 * KeepFile holds until Load compiles it. The last reported mask is kept apart from the state, so
 * it survives a change of keymap.
 */
#include "vcl/ws/linux/shortcut_keys.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstring>

namespace linux_ws {

namespace {

xkb_keysym_t LevelOneSym(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout) {
    const xkb_keysym_t* syms = nullptr;
    // Level 0 is the unshifted one. A key may give several symbols at a level, of which the first
    // counts, or none.
    return xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &syms) > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

// The letter on a US keyboard at the key's place, which XKB names by row and column ("AB03").
xkb_keysym_t UsLetterAt(xkb_keymap* keymap, xkb_keycode_t key) {
    const char* name = xkb_keymap_key_get_name(keymap, key);
    if (name == nullptr || std::strlen(name) != 4) return XKB_KEY_NoSymbol;
    static constexpr struct {
        const char* row;
        const char* letters;
    } kRows[] = {{"AD", "qwertyuiop"}, {"AC", "asdfghjkl"}, {"AB", "zxcvbnm"}};
    for (const auto& row : kRows) {
        if (std::strncmp(name, row.row, 2) != 0) continue;
        // For "AB03" the column is 0 * 10 + 3 = 3, and the third letter of "zxcvbnm" is c. A
        // column outside the row's letters gives no symbol.
        const int column = (name[2] - '0') * 10 + (name[3] - '0');
        if (column >= 1 && column <= static_cast<int>(std::strlen(row.letters)))
            return static_cast<xkb_keysym_t>(row.letters[column - 1]);
    }
    return XKB_KEY_NoSymbol;
}

xkb_keysym_t ShortcutSym(xkb_state* state, xkb_keycode_t key) {
    xkb_keymap* keymap = xkb_state_get_keymap(state);
    const xkb_keysym_t active = LevelOneSym(keymap, key, xkb_state_key_get_layout(state, key));
    // Latin layouts stop here, so a key that types c on the active layout is c wherever it sits.
    if (!BeyondLatin1(active)) return active;
    // Cyrillic es (0x6D3) gets here: with a US layout also in the keymap, the same key yields c.
    // With none, its place AB03 yields c below.
    for (xkb_layout_index_t layout = 0; layout < xkb_keymap_num_layouts_for_key(keymap, key); ++layout)
        if (const xkb_keysym_t sym = LevelOneSym(keymap, key, layout); IsLatinLetter(sym)) return sym;
    if (const xkb_keysym_t latin = UsLetterAt(keymap, key); latin != XKB_KEY_NoSymbol) return latin;
    return active;
}

// A private mapping: the compositor's may be read-only and shared. The text is taken up to its
// first NUL within the mapping (xkbcommon's string reader would look for one past the end).
xkb_keymap* KeymapFromFile(xkb_context* context, int fd, std::size_t size) {
    if (context == nullptr || size == 0) return nullptr;
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto* text = static_cast<const char*>(mapped);
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(context, text, strnlen(text, size),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // The keymap is compiled by now and no longer needs the text.
    munmap(mapped, size);
    return keymap;
}

}  // namespace

bool IsLatinLetter(xkb_keysym_t sym) {
    return (sym >= XKB_KEY_a && sym <= XKB_KEY_z) || (sym >= XKB_KEY_A && sym <= XKB_KEY_Z);
}

// Keysyms 0x100..0xFEFF are legacy characters beyond Latin-1; 0x1000100 up are Unicode
// characters past U+00FF. Latin-1, Enter, the arrows and the modifiers are neither.
bool BeyondLatin1(xkb_keysym_t sym) {
    return (sym > 0xFF && sym < 0xFF00) || (sym > 0x010000FF && sym <= 0x0110FFFF);
}

KeyInput KeyOfSymbol(xkb_keysym_t sym) {
    KeyInput input{ws::Key::Other, ws::kNoModifier, sym == XKB_KEY_space};
    // The keypad's Enter counts as the main one.
    if (sym == XKB_KEY_Return || sym == XKB_KEY_KP_Enter)
        input.key = ws::Key::Enter;
    else if (sym == XKB_KEY_Escape)
        input.key = ws::Key::Escape;
    else if (sym == XKB_KEY_c || sym == XKB_KEY_C)
        input.key = ws::Key::C;
    return input;
}

KeyInput TranslateKey(xkb_state* state, xkb_keycode_t key) {
    KeyInput input = KeyOfSymbol(ShortcutSym(state, key));
    const auto active = [state](const char* name) {
        // The call returns -1 for a modifier the keymap does not have, hence the comparison with 0
        // rather than a plain truth test.
        return xkb_state_mod_name_is_active(state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    if (active(XKB_MOD_NAME_SHIFT)) input.modifiers |= ws::kShift;
    if (active(XKB_MOD_NAME_CTRL)) input.modifiers |= ws::kControl;
    if (active(XKB_MOD_NAME_ALT)) input.modifiers |= ws::kAlt;
    if (active(XKB_MOD_NAME_LOGO)) input.modifiers |= ws::kSuper;
    return input;
}

XkbKeyboard::~XkbKeyboard() {
    // A file never loaded is still open here and must be closed; the unref calls accept null.
    DropFile();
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
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    // The caller's reference passes to the keyboard, which drops it at the next keymap or in the
    // destructor.
    keymap_ = keymap;
    state_ = xkb_state_new(keymap_);
    // A new state starts with no modifiers and the first layout, so the last reported mask is put
    // in again; otherwise a held Ctrl would be lost.
    UpdateMask(mask_.depressed, mask_.latched, mask_.locked, mask_.group);
    return true;
}

void XkbKeyboard::KeepFile(int fd, std::size_t size) {
    // Only the newest file counts: one still waiting is closed unread.
    DropFile();
    file_ = fd;
    fileSize_ = size;
}

void XkbKeyboard::DropFile() {
    if (file_ >= 0) close(file_);
    // Marks the descriptor as gone, so that a second call does not close a number that may since
    // belong to another file.
    file_ = -1;
}

bool XkbKeyboard::Load() {
    if (file_ >= 0) {
        Use(KeymapFromFile(context(), file_, fileSize_));
        // Dropped whether or not it compiled, so that a bad file is not tried again at each call.
        DropFile();
    }
    return ready();
}

void XkbKeyboard::UpdateMask(xkb_mod_mask_t depressed, xkb_mod_mask_t latched, xkb_mod_mask_t locked,
                             xkb_layout_index_t group) {
    // Stored even without a state, for Use to apply later.
    mask_ = {depressed, latched, locked, group};
    // The group goes in as the locked layout; the depressed and latched layouts stay 0.
    if (state_ != nullptr) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

}  // namespace linux_ws
