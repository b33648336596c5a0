// A modal message window: the text in the message font, an optional error sign and a row of
// push buttons, the default one focused. It paints itself; presses go to the core.
//
// It is a child toplevel of the shown form (xdg_toplevel.set_parent), so the compositor keeps
// it above the program's windows, and of a fixed size; the compositor is told it is modal too,
// through xdg-dialog where offered (mutter 48, kwin 6), else GNOME's older shell extension. Wayland lets a
// client choose no place: compositors put such a child centred on its parent, which covers the output. The
// title bar with the caption and the close box is the compositor's where it offers to draw one, else
// libdecor's.
#pragma once

#include "vcl/ws/drawn_message/drawn_message.h"
#include "vcl/ws/wayland/toplevel.h"

namespace wayland {

class MessageWindow : public Toplevel {
public:
    // Shown at once.
    MessageWindow(const SharedByWindows& shared, const ws::MessageSpec& message, Toplevel* parent,
                  int pixelsPerInch, ws::WindowEvents& events);

    void SetBounds(const ws::Rect&) override {}
    void Show(ws::WindowState state) override;

    void OnKey(const linux_ws::KeyInput& key) override { message_.OnKey(key); }
    drawn_message::DrawnMessage& message() { return message_; }
    void OnPointerButton(bool pressed) override;

private:
    ws::Size ChooseSize(ws::Size, bool) override { return logicalSize_; }
    void SetUpRole() override;
    bool OnFirstConfigure(bool maximized) override;
    void Paint(PixelCanvas& canvas) override;

    drawn_message::DrawnMessage message_;
    ws::Size logicalSize_;
    // The parent's role is made anew each time it is shown: it is looked up when this one's is.
    Toplevel* parent_;
    Proxy<gtk_surface1> gtkSurface_;  // GNOME's extensions of the surface, where offered
    bool modal_ = false;              // told so through xdg-dialog
};

}  // namespace wayland
