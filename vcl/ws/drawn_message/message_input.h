// What a drawn message does with the keyboard and the mouse: Space presses the focused button,
// other keys go to the core; the left mouse button presses the push button it went down on
// once it comes up there again, and focuses it meanwhile. The core decides what a press means.
#pragma once

#include "vcl/ws/drawn_message/message_layout.h"
#include "vcl/ws/drawn_message/message_look.h"
#include "vcl/ws/linux/key_input.h"

namespace drawn_message {

class MessageInput {
public:
    MessageInput(const MessageLayout& layout, int defaultButton, ws::WindowEvents& events)
        : layout_(layout), events_(events), state_{-1, defaultButton} {}

    void OnKey(const linux_ws::KeyInput& key);
    // The left button went down (pressed) or up at x, y, in the window's pixels; enabled says
    // whether the window takes input now. The caller repaints first: reporting a press may end
    // the message.
    void OnPointerButton(bool pressed, int x, int y, bool enabled);
    ButtonState state() const { return state_; }

private:
    int ButtonAt(int x, int y) const;

    const MessageLayout& layout_;
    ws::WindowEvents& events_;
    ButtonState state_;
};

}  // namespace drawn_message
