/*
 * Turns a message's text and captions into pixel positions, relying on the caller's function for
 * text widths. Text is split into paragraphs at line ends and paragraphs into pieces, which are
 * gathered greedily into lines. LayOutDialog measures the wrapped lines, sets them beside the
 * icon, and derives the window's size from the text, the button row and a minimum width. Button
 * positions come last because they are counted back from the window's right edge.
 */
#include "vcl/ws/drawn_message/message_layout.h"

#include <algorithm>
#include <utility>

namespace drawn_message {

namespace {

// Judges by the lead byte alone; callers clip the result to the bytes left. A stray continuation
// byte counts as one character, so scanning still moves on.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// U+2E80 on (CJK radicals, kana, ideographs, full-width forms): a line may break between any two.
bool BreaksAnywhere(const std::string& s, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead >= 0xF0) return true;
    if (lead < 0xE0 || pos + 1 >= s.size()) return false;
    // Two bytes are enough: the third adds at most 0x3F, and 0x2E80 is a multiple of 0x40. "あ"
    // starts E3 81, giving 0x3040, so lines may break there; "€" starts E2 82, giving 0x2080, so
    // it is treated as part of a word.
    const unsigned code = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[pos + 1]) & 0x3Fu) << 6);
    return code >= 0x2E80;
}

// Closing punctuation that Japanese typesetting never puts at the start of a line.
bool EndsOnly(const std::string& ch) {
    static constexpr std::string_view kClosing[] = {"、", "。", "，", "．", "！",
                                                    "？", "）", "」", "』", "】"};
    return std::find(std::begin(kClosing), std::end(kClosing), ch) != std::end(kClosing);
}

// The pieces a line may be broken between: single characters of scripts without spaces, words,
// and runs of spaces. Closing punctuation stays with what it closes.
std::vector<std::string> Pieces(const std::string& paragraph) {
    std::vector<std::string> pieces;
    bool lastWasWord = false;
    for (std::size_t i = 0; i < paragraph.size();) {
        const std::size_t n =
            std::min(SequenceLength(static_cast<unsigned char>(paragraph[i])), paragraph.size() - i);
        const std::string ch = paragraph.substr(i, n);
        const bool space = ch == " ";
        const bool wordChar = !space && !BreaksAnywhere(paragraph, i);
        // "go on" becomes "go", " ", "on", and "「はい」。" becomes "「", "は", "い」。". Closing
        // punctuation does not join a run of spaces, because WrapParagraph tells spaces by a
        // piece's first byte and would drop the mark with them.
        const bool joins =
            !pieces.empty() && ((wordChar && lastWasWord) || (space && pieces.back()[0] == ' ') ||
                                (EndsOnly(ch) && pieces.back()[0] != ' '));
        if (joins)
            pieces.back() += ch;
        else
            pieces.push_back(ch);
        // False after closing punctuation too, so in "OK。Next" the word "Next" starts a new piece.
        lastWasWord = wordChar;
        i += n;
    }
    return pieces;
}

// Cuts a piece wider than a line between characters.
void CutInto(std::vector<std::string>& lines, std::string& line, const std::string& piece, int maxWidth,
             const MeasureText& measure) {
    for (std::size_t i = 0; i < piece.size();) {
        const std::size_t n =
            std::min(SequenceLength(static_cast<unsigned char>(piece[i])), piece.size() - i);
        const std::string ch = piece.substr(i, n);
        // Without the test for an empty line, a character wider than maxWidth would put a blank
        // line before itself.
        if (!line.empty() && measure(line + ch) > maxWidth)
            lines.push_back(std::exchange(line, std::string()));
        line += ch;
        i += n;
    }
}

void WrapParagraph(std::vector<std::string>& lines, const std::string& paragraph, int maxWidth,
                   const MeasureText& measure) {
    std::string line, spaces;
    for (const std::string& piece : Pieces(paragraph)) {
        if (piece[0] == ' ') {
            // Spaces wait until the next piece shows whether they stay within the line or vanish
            // at a break. Those at the paragraph's end are never added.
            spaces += piece;
            continue;
        }
        const std::string candidate = line + spaces + piece;
        spaces.clear();
        // With 10-pixel characters and maxWidth 50, "abc de" needs 60, so "abc" is finished and
        // "de" starts a line; "de fg" then fits exactly.
        if (measure(candidate) <= maxWidth) {
            line = candidate;
            continue;
        }
        if (!line.empty()) lines.push_back(std::exchange(line, std::string()));
        if (measure(piece) <= maxWidth)
            line = piece;
        else
            CutInto(lines, line, piece, maxWidth, measure);
    }
    // Added even when empty, so a blank paragraph keeps its line. After a cut, this holds the last
    // part of the piece and whatever followed it.
    lines.push_back(line);
}

}  // namespace

std::vector<std::string> WrapText(const std::string& utf8, int maxWidth, const MeasureText& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = utf8.find_first_of("\r\n", start);
        // When end is npos, the count still reaches past the text, so substr takes all the rest.
        WrapParagraph(lines, utf8.substr(start, end - start), maxWidth, measure);
        if (end == std::string::npos) break;
        // CR LF is skipped as one break: "a\r\n\r\nb" gives "a", an empty line and "b".
        start = end + (utf8.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

MessageLayout LayOutDialog(const std::string& text, const std::vector<std::string>& buttons, bool hasIcon,
                           int maxTextWidth, int lineHeight, int pixelsPerInch, const MeasureText& measure) {
    // Adding 48, half of 96, rounds to the nearest pixel: at 144 pixels per inch, 23 becomes (3312
    // + 48) / 96 = 35.
    const auto px = [pixelsPerInch](int designPixels) { return (designPixels * pixelsPerInch + 48) / 96; };
    const int margin = px(12), iconSize = px(32), buttonHeight = px(23), buttonGap = px(8),
              bandPadding = px(11);

    MessageLayout layout;
    const std::vector<std::string> lines = WrapText(text, maxTextWidth, measure);
    int textWidth = 0;
    for (const std::string& line : lines) textWidth = std::max(textWidth, measure(line));
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;

    const int textLeft = margin + (hasIcon ? iconSize + margin : 0);
    // The lower of icon and text is centred on the taller. At 96 pixels per inch, one 16-pixel
    // line beside the icon gives a height of 32, with the icon at y 12 and the text at y 20.
    const int contentHeight = std::max(textHeight, hasIcon ? iconSize : 0);
    if (hasIcon) layout.icon = {margin, margin + (contentHeight - iconSize) / 2, iconSize, iconSize};
    int y = margin + (contentHeight - textHeight) / 2;
    for (const std::string& line : lines) {
        layout.lines.push_back({textLeft, y, line});
        y += lineHeight;
    }
    layout.bandTop = margin + contentHeight + margin;

    std::vector<int> widths;
    int buttonsWidth = 0;
    for (const std::string& caption : buttons) {
        // A caption 20 pixels wide gets the minimum 75 at 96 pixels per inch; one of 70 gets 86.
        widths.push_back(std::max(px(75), measure(caption) + px(16)));
        buttonsWidth += widths.back() + (widths.size() > 1 ? buttonGap : 0);
    }
    // Two 75-pixel buttons need 75 + 8 + 75 = 158, or 180 with the padding, which exceeds the
    // minimum of 160.
    layout.size = {std::max({textLeft + textWidth + margin, buttonsWidth + 2 * bandPadding, px(160)}),
                   layout.bandTop + buttonHeight + 2 * bandPadding};
    // Buttons sit at the right of their band, in order.
    int x = layout.size.width - bandPadding - buttonsWidth;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        layout.buttons.push_back({{x, layout.bandTop + bandPadding, widths[i], buttonHeight}, buttons[i]});
        x += widths[i] + buttonGap;
    }
    return layout;
}

}  // namespace drawn_message
