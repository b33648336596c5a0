#include "vcl/ws/wayland/message_window.h"

#include <utility>

#include "vcl/ws/drawn_message/error_icon.h"

namespace wayland {

namespace {

constexpr ws::Rgb kPanel = 0xFFFFFF, kBand = 0xF0F0F0, kText = 0x000000;
constexpr ws::Rgb kButtonFace = 0xE1E1E1, kButtonPressedFace = 0xCCE4F7;
constexpr ws::Rgb kButtonBorder = 0xADADAD, kFocusBorder = 0x0078D7, kPressedBorder = 0x005499;

drawn_message::MessageLayout LayOut(const text::Font& font, const ws::MessageSpec& message, int maxTextWidth,
                                    int pixelsPerInch) {
    std::vector<std::string> captions;
    for (const AnsiString& caption : message.buttons) {
        std::string plain = caption.ToUtf8();
        std::erase(plain, '&');  // the access key's mark
        captions.push_back(plain);
    }
    const drawn_message::MeasureText measure = [&](const std::string& utf8) { return font.Advance(utf8); };
    return drawn_message::LayOutDialog(message.text.ToUtf8(), captions,
                                       message.icon == ws::MessageIcon::Error, maxTextWidth, font.height(),
                                       pixelsPerInch, measure);
}

}  // namespace

MessageWindow::MessageWindow(const Context& context, const ws::MessageSpec& message, Toplevel* parent,
                             int pixelsPerInch, ws::WindowEvents& events)
    : Toplevel(Kind::Dialog, context, events),
      font_(context.fonts.MessageFont(pixelsPerInch)),
      hasIcon_(message.icon == ws::MessageIcon::Error),
      parent_(parent != nullptr ? parent->role() : nullptr),
      focused_(message.defaultButton) {
    const int factor = scale();
    const ws::Size output = context.connection.OutputSize();
    const int maxTextWidth = output.width > 0 ? output.width * factor / 2 : 640 * factor;
    layout_ = LayOut(font_, message, maxTextWidth, pixelsPerInch);
    logicalSize_ = {(layout_.size.width + factor - 1) / factor, (layout_.size.height + factor - 1) / factor};
    SetTitle(message.caption.ToUtf8());
    MapRole();
}

void MessageWindow::SetUpRole() {
    if (parent_ != nullptr) xdg_toplevel_set_parent(role(), parent_);
    xdg_toplevel_set_min_size(role(), logicalSize_.width, logicalSize_.height);
    xdg_toplevel_set_max_size(role(), logicalSize_.width, logicalSize_.height);
    SetDecoration(ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
}

void MessageWindow::Show(ws::WindowState state) {
    if (state == ws::WindowState::Hidden)
        UnmapRole();
    else
        MapRole();
}

int MessageWindow::ButtonAt(int x, int y) const {
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i) {
        const ws::Rect& r = layout_.buttons[i].rect;
        if (x >= r.left && x < r.Right() && y >= r.top && y < r.Bottom()) return static_cast<int>(i);
    }
    return -1;
}

void MessageWindow::OnKey(const KeyInput& key) {
    if (!enabled()) return;
    if (key.space && focused_ >= 0 && key.modifiers == ws::kNoModifier)
        events_.OnButton(focused_);
    else
        events_.OnKey(key.key, key.modifiers);
}

void MessageWindow::OnPointerButton(bool pressed) {
    const int at = ButtonAt(static_cast<int>(pointerX_), static_cast<int>(pointerY_));
    if (pressed) {
        if (!enabled()) return;
        pressed_ = at;
        if (pressed_ >= 0) focused_ = pressed_;
        MarkDirty();
        return;
    }
    if (pressed_ < 0) return;
    const int was = std::exchange(pressed_, -1);
    MarkDirty();
    if (enabled() && at == was) events_.OnButton(was);
}

void MessageWindow::Paint(PixelCanvas& canvas) {
    const ws::Size size = canvas.ClientSize();
    canvas.FillRect({0, 0, size.width, layout_.bandTop}, kPanel);
    canvas.FillRect({0, layout_.bandTop, size.width, size.height - layout_.bandTop}, kBand);
    if (hasIcon_)
        canvas.Draw(layout_.icon.left, layout_.icon.top,
                    drawn_message::ErrorIcon(layout_.icon.width, kPanel));
    for (const drawn_message::MessageLayout::Line& line : layout_.lines)
        canvas.TextOutUtf8(line.x, line.y, line.utf8, font_, kText);
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i) PaintButton(canvas, static_cast<int>(i));
}

// A flat push button; the focused one has a coloured border and a dotted focus ring.
void MessageWindow::PaintButton(PixelCanvas& canvas, int index) {
    const drawn_message::MessageLayout::Button& button = layout_.buttons[static_cast<std::size_t>(index)];
    const ws::Rect& r = button.rect;
    const bool pressed = index == pressed_, focused = index == focused_;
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
    const ws::Size text{font_.Advance(button.utf8), font_.height()};
    const int shift = pressed ? 1 : 0;  // a pressed button's caption sinks in
    canvas.TextOutUtf8(r.left + (r.width - text.width) / 2 + shift,
                       r.top + (r.height - text.height) / 2 + shift, button.utf8, font_, kText);
}

}  // namespace wayland
