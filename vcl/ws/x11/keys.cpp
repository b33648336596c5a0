#include "vcl/ws/x11/keys.h"

#include <X11/keysym.h>

namespace x11 {

KeyInput TranslateKey(const XKeyEvent& event) {
    // The unshifted symbol: Shift+C is C with Shift, not another key. Caps Lock and Num Lock
    // are states, not modifiers of a shortcut, so they are left out.
    const KeySym sym = XLookupKeysym(const_cast<XKeyEvent*>(&event), 0);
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
