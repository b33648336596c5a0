// A form's window (the warning screen): a toplevel without decorations whose title and app id
// are the taskbar entry's, painted by the core.
//
// Maximized is the compositor's maximized state: it covers the output, less what panels keep
// for themselves. A tiling compositor (sway) has no such state: its first configure leaves it
// out, and it would tile the window with a frame and a title bar. There the window fixes its
// size to the output's before it is first shown, which such compositors float, centred and
// without decorations: it covers the output all the same. Until the compositor has said
// otherwise the window takes its restored size.
// Wayland gives a client no place of its own: the restored bounds' size is used, their place
// is the compositor's choice.
#pragma once

#include "vcl/ws/wayland/app_window.h"
#include "vcl/ws/wayland/toplevel.h"

namespace wayland {

class FormWindow : public Toplevel {
public:
    FormWindow(const Context& context, AppWindow& owner, ws::WindowEvents& events);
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
    void OnFirstConfigure(bool maximized) override;
    void Paint(PixelCanvas& canvas) override;

    AppWindow* owner_;
    ws::Size restored_;  // logical
    bool maximized_ = false;
    ws::Size fixed_;  // logical; the output's, where maximizing is not to be had
};

}  // namespace wayland
