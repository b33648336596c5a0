#include "vcl/ws/x11/app_window.h"

#include "vcl/ws/x11/properties.h"

namespace x11 {

namespace {

constexpr ws::Rect kPlace{0, 0, 1, 1};

// The window the keyboard should go to: the newest shown message, else the shown form.
Toplevel* FocusTarget(const WindowList& windows) {
    const std::vector<linux_ws::DrawnWindow*>& all = windows.all();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->kind() == Toplevel::Kind::Dialog && (*it)->shown()) return static_cast<Toplevel*>(*it);
    return static_cast<Toplevel*>(windows.VisibleForm());
}

}  // namespace

AppWindow::AppWindow(Connection& connection, WindowList& windows, ws::WindowEvents& events)
    : Toplevel(Kind::Application, connection, windows, events, kPlace, FocusChangeMask) {
    XSetWindowBackground(display(), id(), BlackPixel(display(), connection.screen()));
    SetWindowType(atoms()._NET_WM_WINDOW_TYPE_NORMAL);
    SetFrame(Frame::Bare);
    // Under a compositor the warning screen is see-through; the entry must not show through it.
    SetOpacity(0);
    SetSizeHints(kPlace, true);
    SetGroup(id());
}

void AppWindow::Show(ws::WindowState state) {
    switch (state) {
        case ws::WindowState::Hidden:
            Withdraw();
            break;
        case ws::WindowState::Minimized:
            Iconify();
            break;
        case ws::WindowState::Normal:
        case ws::WindowState::Maximized:
            Map();
            break;
    }
}

void AppWindow::HandleEvent(const XEvent& event) {
    // The entry itself shows nothing: the keyboard goes on to the window that is in front. Where a
    // window manager runs it is asked, never overruled: some (the Xwayland ones) put the focus back
    // on every change they did not make, and would answer a focus set here with this FocusIn again.
    if (event.type == FocusIn && event.xfocus.mode == NotifyNormal && event.xfocus.detail != NotifyPointer) {
        if (Toplevel* target = FocusTarget(windows_)) target->Activate();
        return;
    }
    Toplevel::HandleEvent(event);
}

}  // namespace x11
