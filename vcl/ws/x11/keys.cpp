#include "vcl/ws/x11/keys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstring>
#include <memory>

namespace x11 {

namespace {

bool IsLatinLetter(KeySym sym) { return (sym >= XK_a && sym <= XK_z) || (sym >= XK_A && sym <= XK_Z); }

// A character beyond Latin-1 (Cyrillic, Greek, ...), as opposed to Latin text, Enter, the arrows
// or the modifiers; keysyms 0x100..0xFEFF are such characters, as are Unicode keysyms past U+00FF.
bool BeyondLatin1(KeySym sym) {
    return (sym > 0xFF && sym < 0xFF00) || (sym > 0x010000FF && sym <= 0x0110FFFF);
}

// The letter on a US keyboard at the key's place, which XKB names by row and column ("AB03").
KeySym UsLetterAt(Display* display, KeyCode code) {
    struct FreeKeyboard {
        void operator()(XkbDescPtr keyboard) const { XkbFreeKeyboard(keyboard, 0, True); }
    };
    const std::unique_ptr<XkbDescRec, FreeKeyboard> keyboard(XkbGetMap(display, 0, XkbUseCoreKbd));
    if (!keyboard || XkbGetNames(display, XkbKeyNamesMask, keyboard.get()) != Success || !keyboard->names ||
        !keyboard->names->keys || code < keyboard->min_key_code || code > keyboard->max_key_code)
        return NoSymbol;
    const char* name = keyboard->names->keys[code].name;
    static constexpr struct {
        const char* row;
        const char* letters;
    } kRows[] = {{"AD", "qwertyuiop"}, {"AC", "asdfghjkl"}, {"AB", "zxcvbnm"}};
    for (const auto& row : kRows) {
        if (std::strncmp(name, row.row, 2) != 0) continue;
        const int column = (name[2] - '0') * 10 + (name[3] - '0');
        if (column >= 1 && column <= static_cast<int>(std::strlen(row.letters)))
            return row.letters[column - 1];
    }
    return NoSymbol;
}

// The unshifted symbol of the key in the active layout. Where that is a character beyond
// Latin-1, a shortcut goes by the key itself: the Latin letter another layout of the keymap has
// on it, else the letter a US keyboard has at that place. So Ctrl+C is the C key on every layout.
KeySym ShortcutSymbol(const XKeyEvent& event) {
    KeySym sym = NoSymbol;
    unsigned consumed = 0;
    const unsigned group = XkbGroupForCoreState(event.state);
    XkbLookupKeySym(event.display, static_cast<KeyCode>(event.keycode), XkbBuildCoreState(0, group),
                    &consumed, &sym);
    if (!BeyondLatin1(sym)) return sym;
    for (int other = 0; other < XkbNumKbdGroups; ++other) {
        const KeySym latin = XkbKeycodeToKeysym(event.display, static_cast<KeyCode>(event.keycode), other, 0);
        if (IsLatinLetter(latin)) return latin;
    }
    if (const KeySym latin = UsLetterAt(event.display, static_cast<KeyCode>(event.keycode));
        latin != NoSymbol)
        return latin;
    return sym;
}

}  // namespace

KeyInput TranslateKey(const XKeyEvent& event) {
    // The unshifted symbol: Shift+C is C with Shift, not another key. Caps Lock and Num Lock
    // are states, not modifiers of a shortcut, so they are left out.
    const KeySym sym = ShortcutSymbol(event);
    KeyInput input{ws::Key::Other, ws::kNoModifier, sym == XK_space};
    if (sym == XK_Return || sym == XK_KP_Enter)
        input.key = ws::Key::Enter;
    else if (sym == XK_Escape)
        input.key = ws::Key::Escape;
    else if (sym == XK_c || sym == XK_C)
        input.key = ws::Key::C;
    if (event.state & ShiftMask) input.modifiers |= ws::kShift;
    if (event.state & ControlMask) input.modifiers |= ws::kControl;
    if (event.state & Mod1Mask) input.modifiers |= ws::kAlt;
    if (event.state & Mod4Mask) input.modifiers |= ws::kSuper;
    return input;
}

}  // namespace x11
