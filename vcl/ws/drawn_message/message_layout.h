// Where a message window's parts go: its text wrapped into lines, the icon, the buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/ws/window_system.h"

namespace drawn_message {

// Width in pixels of a UTF-8 text in the message font.
using MeasureText = std::function<int(const std::string& utf8)>;

// Breaks UTF-8 text into lines no wider than maxWidth: at CR LF, LF or CR, between any two
// characters of scripts written without spaces (Japanese), and at spaces between words, which
// the break swallows. A word wider than a line is cut between characters.
std::vector<std::string> WrapText(const std::string& utf8, int maxWidth, const MeasureText& measure);

struct MessageLayout {
    struct Line {
        int x, y;
        std::string utf8;
    };
    struct Button {
        ws::Rect rect;
        std::string utf8;
    };
    ws::Size size;
    int bandTop = 0;  // where the band of buttons starts
    ws::Rect icon;    // empty without an icon
    std::vector<Line> lines;
    std::vector<Button> buttons;
};

// Lengths are those of a 96-pixels-per-inch design, scaled for the display.
MessageLayout LayOutDialog(const std::string& text, const std::vector<std::string>& buttons, bool hasIcon,
                           int maxTextWidth, int lineHeight, int pixelsPerInch, const MeasureText& measure);

}  // namespace drawn_message
