#include "vcl/ws/x11/keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

namespace x11 {

namespace {

// A server without XKB has only the core mapping: keysyms per key, two for each of up to two
// groups. The shortcut rule of keymaps, as far as that mapping tells: the first group's
// unshifted symbol, or where that is no Latin character, a Latin letter of the other group;
// the modifiers as the core state names them.
linux_ws::KeyInput CoreKey(const XKeyEvent& event) {
    XKeyEvent key = event;
    // Keysyms are the same numbers in Xlib and xkbcommon.
    auto sym = static_cast<xkb_keysym_t>(XLookupKeysym(&key, 0));
    if (const auto other = static_cast<xkb_keysym_t>(XLookupKeysym(&key, 2));
        linux_ws::BeyondLatin1(sym) && linux_ws::IsLatinLetter(other))
        sym = other;
    linux_ws::KeyInput input = linux_ws::KeyOfSymbol(sym);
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
