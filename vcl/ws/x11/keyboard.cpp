#include "vcl/ws/x11/keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon-x11.h>

namespace x11 {

namespace {

bool IsLatinLetter(KeySym sym) { return (sym >= XK_a && sym <= XK_z) || (sym >= XK_A && sym <= XK_Z); }

// Keysyms past Latin-1: legacy characters and Unicode ones (as in the rule for keymaps).
bool BeyondLatin1(KeySym sym) {
    return (sym > 0xFF && sym < 0xFF00) || (sym > 0x010000FF && sym <= 0x0110FFFF);
}

// A server without XKB has only the core mapping: keysyms per key, two for each of up to two
// groups. The shortcut rule of keymaps, as far as that mapping tells: the first group's
// unshifted symbol, or where that is no Latin character, a Latin letter of the other group;
// the modifiers as the core state names them.
linux_ws::KeyInput CoreKey(const XKeyEvent& event) {
    XKeyEvent key = event;
    KeySym sym = XLookupKeysym(&key, 0);
    if (const KeySym other = XLookupKeysym(&key, 2); BeyondLatin1(sym) && IsLatinLetter(other)) sym = other;
    linux_ws::KeyInput input{ws::Key::Other, ws::kNoModifier, sym == XK_space};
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

}  // namespace

// The first key, not the start, pays for the keymap: the first picture needs none of it.
void Keyboard::Load() {
    stale_ = false;
    xkb_context* context = xkb_.context();
    xcb_connection_t* connection = XGetXCBConnection(display_);
    if (context == nullptr || !xkb_x11_setup_xkb_extension(
                                  connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                  XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device >= 0)
        xkb_.Use(xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

// Xlib keeps its own copy of the core mapping, which XLookupKeysym reads.
void Keyboard::MappingChanged(const XMappingEvent& event) {
    XMappingEvent copy = event;
    XRefreshKeyboardMapping(&copy);
    if (event.request == MappingKeyboard) stale_ = true;
}

// The event carries the modifiers and the layout as they were at the press; the core
// modifiers are XKB's first eight real ones.
linux_ws::KeyInput Keyboard::Translate(const XKeyEvent& event) {
    if (stale_) Load();
    if (!xkb_.ready()) return CoreKey(event);
    xkb_.UpdateMask(event.state & 0xFF, 0, 0, XkbGroupForCoreState(event.state));
    return xkb_.Translate(event.keycode);
}

}  // namespace x11
