// The error sign of message windows: a red disc with a white cross, smoothed against the
// background it is drawn on.
#pragma once

#include "vcl/ws/window_system.h"

namespace drawn_message {

ws::Image ErrorIcon(int size, ws::Rgb background);

}  // namespace drawn_message
