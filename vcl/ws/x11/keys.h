// Key presses as the core knows them.
#pragma once

#include "vcl/ws/x11/xlib.h"

#include "vcl/ws/window_system.h"

namespace x11 {

struct KeyInput {
    ws::Key key;
    unsigned modifiers;
    bool space;  // the key that presses a focused button
};

KeyInput TranslateKey(const XKeyEvent& event);

}  // namespace x11
