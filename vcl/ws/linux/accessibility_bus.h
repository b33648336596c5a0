// Whether an accessibility bus is there for screen readers: named in the environment, or
// running on the session bus (a screen reader starts it, and desktops that offer one do). Asked
// once at start; without a session bus nothing is loaded and nothing is asked.
#pragma once

namespace linux_ws {

// busOnDisplay: the display server names one (X11's AT_SPI_BUS on the root window).
bool AccessibilityBusThere(bool busOnDisplay);

}  // namespace linux_ws
