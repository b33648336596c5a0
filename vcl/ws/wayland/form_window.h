// A form's window (the warning screen): a toplevel without decorations whose title and app id
// are the taskbar entry's, painted by the core.
//
// Maximized is to cover the whole output, as a borderless maximized window covers the whole
// screen, taskbar included. The window asks to be maximized, and the compositor's first answer
// tells which kind it is:
// - a stacking one maximizes it, but leaves its panels over it (GNOME's top bar, KDE's panel):
//   there the window asks for full screen before it is first painted, which covers them. Some
//   of these draw black behind a full-screen window that is not opaque: there the translucency
//   is lost, the lesser harm.
// - a tiling one (sway) has no maximized state: it would tile the window with a frame and a
//   title bar, and it gives a full-screen window's child dialogs no keyboard. There the window
//   fixes its size to the output's before it is first shown, which such compositors float,
//   centred, without decorations and translucent; only a bar of theirs stays over it.
// Until the compositor has said otherwise the window takes its restored size.
// Wayland gives a client no place of its own: the restored bounds' size is used, their place
// is the compositor's choice.
#pragma once

#include "vcl/ws/wayland/app_window.h"
#include "vcl/ws/wayland/toplevel.h"

namespace wayland {

class FormWindow : public Toplevel {
public:
    FormWindow(const SharedByWindows& shared, AppWindow& owner, ws::WindowEvents& events);
    ~FormWindow() override;

    void ForgetOwner() { owner_ = nullptr; }
    void Minimize();

    // The form's own caption is not shown: the taskbar entry's is.
    void SetCaption(const AnsiString&) override {}
    void SetBounds(const ws::Rect& bounds) override;
    void Show(ws::WindowState state) override;

private:
    ws::Size ChooseSize(ws::Size suggested, bool maximized) override;
    void SetUpRole() override;
    bool OnFirstConfigure(bool maximized) override;
    void Paint(PixelCanvas& canvas) override;

    AppWindow* owner_;
    ws::Size restored_;  // logical
    bool maximized_ = false;  // to cover the output
    ws::Size fixed_;          // logical; the output's, where maximizing is not to be had
};

}  // namespace wayland
