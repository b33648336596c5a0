// How a message window drawn by the program itself looks: its layout for a message in the message
// font, and its painting on a canvas that fills rectangles, draws pictures and writes UTF-8 text
// (the X11 back buffer and the Wayland pixel canvas).
#pragma once

#include "vcl/ws/drawn_message/error_icon.h"
#include "vcl/ws/drawn_message/message_layout.h"
#include "vcl/ws/text/text.h"
#include "vcl/ws/window_system.h"

namespace drawn_message {

// maxTextWidth is where the text wraps: half the screen's width.
MessageLayout LayOutMessage(const ws::MessageSpec& message, const text::Font& font, int maxTextWidth,
                            int pixelsPerInch);

// What the user is doing with the buttons: the one held down (-1 for none) and the focused one.
struct ButtonState {
    int pressed = -1;
    int focused = -1;
};

namespace colors {
constexpr ws::Rgb kPanel = 0xFFFFFF, kBand = 0xF0F0F0, kText = 0x000000;
constexpr ws::Rgb kButtonFace = 0xE1E1E1, kButtonPressedFace = 0xCCE4F7;
constexpr ws::Rgb kButtonBorder = 0xADADAD, kFocusBorder = 0x0078D7, kPressedBorder = 0x005499;
}  // namespace colors

// A flat push button; the focused one has a coloured border and a dotted focus ring.
template <class Canvas>
void PaintButton(Canvas& canvas, const MessageLayout::Button& button, const text::Font& font, bool pressed,
                 bool focused) {
    using namespace colors;
    const ws::Rect& r = button.rect;
    canvas.FillRect(r, pressed ? kPressedBorder : focused ? kFocusBorder : kButtonBorder);
    const int border = focused ? 2 : 1;
    canvas.FillRect({r.left + border, r.top + border, r.width - 2 * border, r.height - 2 * border},
                    pressed ? kButtonPressedFace : kButtonFace);
    if (focused) {
        const ws::Rect ring{r.left + 3, r.top + 3, r.width - 6, r.height - 6};
        for (int x = ring.left; x < ring.Right(); x += 2) {
            canvas.FillRect({x, ring.top, 1, 1}, kText);
            canvas.FillRect({x, ring.Bottom() - 1, 1, 1}, kText);
        }
        for (int y = ring.top; y < ring.Bottom(); y += 2) {
            canvas.FillRect({ring.left, y, 1, 1}, kText);
            canvas.FillRect({ring.Right() - 1, y, 1, 1}, kText);
        }
    }
    const int shift = pressed ? 1 : 0;  // a pressed button's caption sinks in
    canvas.TextOutUtf8(r.left + (r.width - font.Advance(button.utf8)) / 2 + shift,
                       r.top + (r.height - font.height()) / 2 + shift, button.utf8, font, kText);
}

template <class Canvas>
void PaintMessage(Canvas& canvas, ws::Size size, const MessageLayout& layout, const text::Font& font,
                  const ButtonState& buttons) {
    using namespace colors;
    canvas.FillRect({0, 0, size.width, layout.bandTop}, kPanel);
    canvas.FillRect({0, layout.bandTop, size.width, size.height - layout.bandTop}, kBand);
    if (layout.icon.width > 0)
        canvas.Draw(layout.icon.left, layout.icon.top, ErrorIcon(layout.icon.width, kPanel));
    for (const MessageLayout::Line& line : layout.lines)
        canvas.TextOutUtf8(line.x, line.y, line.utf8, font, kText);
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        const int index = static_cast<int>(i);
        PaintButton(canvas, layout.buttons[i], font, index == buttons.pressed, index == buttons.focused);
    }
}

}  // namespace drawn_message
