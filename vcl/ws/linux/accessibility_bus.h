// Whether an accessibility bus is there for screen readers: named in the environment or by the
// display server, or running on the session bus (a screen reader starts it, and desktops that
// offer one do). Asked once at start, of the session bus directly over its socket: a session
// without a screen reader loads no library for it, and a bus that does not answer at once is
// taken as none.
#pragma once

#include <string>

namespace linux_ws {

// busOnDisplay: the display server names one (X11's AT_SPI_BUS on the root window).
bool AccessibilityBusThere(bool busOnDisplay);

// Asks the bus at the other end of a connected socket, as the user `uid`, whether `name` has an
// owner; false also when it does not answer so within timeoutMs, or answers what is not D-Bus.
bool BusNameHasOwner(int fd, unsigned uid, const std::string& name, int timeoutMs);

}  // namespace linux_ws
