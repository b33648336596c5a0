// A key press as the Linux backends report it to their windows.
#pragma once

#include "vcl/ws/window_system.h"

namespace linux_ws {

struct KeyInput {
    ws::Key key;
    unsigned modifiers;
    bool space;  // the key that presses a focused button
};

}  // namespace linux_ws
