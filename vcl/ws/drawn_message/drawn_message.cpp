/*
 * Keeps the focused and pressed buttons of a drawn message in step with the keyboard, the mouse
 * and the accessibility tree. Input changes the state that Paint reads, and completed presses go
 * out through events_. MakeAccessible is optional: without it, pointer input simply skips the
 * accessible focus.
 */
#include "vcl/ws/drawn_message/drawn_message.h"

#include <algorithm>
#include <utility>

namespace drawn_message {

void DrawnMessage::MakeAccessible(linux_ws::AccessibleWindow& accessible) {
    accessible_ = &accessible;
    // The text as it was given, not as wrapped; its place is that of all its lines.
    ws::Rect bounds;
    for (const MessageLayout::Line& line : layout_.lines) {
        const ws::Rect r{line.x, line.y, font_.Advance(line.utf8), font_.height()};
        bounds = bounds.width == 0
                     ? r
                     : ws::Rect{std::min(bounds.left, r.left), bounds.top,
                                std::max(bounds.Right(), r.Right()) - std::min(bounds.left, r.left),
                                r.Bottom() - bounds.top};
    }
    accessible.SetLabelsUtf8({{textUtf8_, bounds}});
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i) {
        const int index = static_cast<int>(i);
        // The action captures this, so it must not run after this object is gone.
        accessible.AddButton(layout_.buttons[i].utf8, layout_.buttons[i].rect, index == defaultButton_,
                             [this, index] { events_.OnButton(index); });
    }
    accessible.FocusButton(state_.focused);
}

void DrawnMessage::OnKey(const linux_ws::KeyInput& key) {
    // Space with a modifier, or with no button focused, goes to the core like other keys.
    if (key.space && state_.focused >= 0 && key.modifiers == ws::kNoModifier)
        events_.OnButton(state_.focused);
    else
        events_.OnKey(key.key, key.modifiers);
}

// A window behind another message shows no press; whether a press counts is the core's call.
void DrawnMessage::OnPointerButton(bool pressed, int x, int y, bool enabled) {
    const int at = ButtonAt(x, y);
    if (pressed) {
        if (!enabled) return;
        state_.pressed = at;
        if (at >= 0) state_.focused = at;
        if (at >= 0 && accessible_ != nullptr) accessible_->FocusButton(at);
        return;
    }
    // The press began outside the buttons or was not accepted, so its release means nothing.
    if (state_.pressed < 0) return;
    // Cleared before reporting, since the report may end the message.
    const int was = std::exchange(state_.pressed, -1);
    if (at == was) events_.OnButton(was);
}

int DrawnMessage::ButtonAt(int x, int y) const {
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i) {
        const ws::Rect& r = layout_.buttons[i].rect;
        // Right and bottom edges are exclusive, so adjoining rectangles never share a pixel.
        if (x >= r.left && x < r.Right() && y >= r.top && y < r.Bottom()) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace drawn_message
