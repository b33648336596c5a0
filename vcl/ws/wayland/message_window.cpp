#include "vcl/ws/wayland/message_window.h"

#include <utility>

#include "vcl/ws/drawn_message/message_look.h"

namespace wayland {

MessageWindow::MessageWindow(const Context& context, const ws::MessageSpec& message, Toplevel* parent,
                             int pixelsPerInch, ws::WindowEvents& events)
    : Toplevel(Kind::Dialog, context, events),
      font_(context.fonts.MessageFont(pixelsPerInch)),
      parent_(parent != nullptr ? parent->role() : nullptr),
      focused_(message.defaultButton) {
    const int factor = scale();
    const ws::Size output = context.connection.OutputSize();
    const int maxTextWidth = output.width > 0 ? output.width * factor / 2 : 640 * factor;
    layout_ = drawn_message::LayOutMessage(message, font_, maxTextWidth, pixelsPerInch);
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
    drawn_message::PaintMessage(canvas, canvas.ClientSize(), layout_, font_, {pressed_, focused_});
}

}  // namespace wayland
