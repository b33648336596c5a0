// A message window's content as the Linux backends draw it: its text laid out in the message
// font, its buttons and what the keyboard and the mouse do with them, and its picture. Space
// presses the focused button, other keys go to the core; the left mouse button presses the push
// button it went down on once it comes up there again, and focuses it meanwhile. The core
// decides what a press means.
#pragma once

#include "vcl/ws/drawn_message/message_layout.h"
#include "vcl/ws/drawn_message/message_look.h"
#include "vcl/ws/linux/accessibility.h"
#include "vcl/ws/linux/key_input.h"

namespace drawn_message {

class DrawnMessage {
public:
    // maxTextWidth is where the text wraps: half the screen's width.
    DrawnMessage(const ws::MessageSpec& message, const text::Font& font, int maxTextWidth, int pixelsPerInch,
                 ws::WindowEvents& events)
        : font_(font),
          layout_(LayOutMessage(message, font, maxTextWidth, pixelsPerInch)),
          events_(events),
          state_{-1, message.defaultButton},
          defaultButton_(message.defaultButton),
          textUtf8_(message.text.ToUtf8()) {}

    // In the window's pixels.
    ws::Size size() const { return layout_.size; }
    // Gives screen readers its text, as one label, and its buttons, which their action presses;
    // they follow the focus from then on.
    void MakeAccessible(linux_ws::AccessibleWindow& accessible);
    void OnKey(const linux_ws::KeyInput& key);
    // The left button went down (pressed) or up at x, y, in the window's pixels; enabled says
    // whether the window takes input now. The caller repaints first: reporting a press may end
    // the message.
    void OnPointerButton(bool pressed, int x, int y, bool enabled);
    template <class Canvas>
    void Paint(Canvas& canvas, ws::Size size) const {
        PaintMessage(canvas, size, layout_, font_, state_);
    }

private:
    int ButtonAt(int x, int y) const;

    const text::Font& font_;
    MessageLayout layout_;
    ws::WindowEvents& events_;
    ButtonState state_;
    int defaultButton_;
    std::string textUtf8_;
    linux_ws::AccessibleWindow* accessible_ = nullptr;
};

}  // namespace drawn_message
