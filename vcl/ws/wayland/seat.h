// The seat's keyboard and pointer: key presses go to the window with the keyboard focus,
// button presses to the window under the pointer. Each input event's serial is kept, since
// taking the clipboard must name one.
#pragma once

#include <cstdint>

#include "vcl/ws/linux/shortcut_keys.h"
#include "vcl/ws/wayland/toplevel.h"

namespace wayland {

class Seat {
public:
    Seat(wl_seat* seat, WindowList& windows);
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;

    wl_seat* seat() const { return seat_; }
    // The serial of the latest input event, 0 before the first.
    uint32_t lastSerial() const { return lastSerial_; }

private:
    static const wl_seat_listener kSeatListener;
    static const wl_keyboard_listener kKeyboardListener;
    static const wl_pointer_listener kPointerListener;
    void OnCapabilities(uint32_t capabilities);

    wl_seat* seat_;
    WindowList& windows_;
    Proxy<wl_keyboard> keyboard_;
    Proxy<wl_pointer> pointer_;
    linux_ws::XkbKeyboard xkb_;
    wl_surface* keyboardFocus_ = nullptr;
    wl_surface* pointerFocus_ = nullptr;
    uint32_t lastSerial_ = 0;
};

}  // namespace wayland
