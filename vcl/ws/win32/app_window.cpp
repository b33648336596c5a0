#include "vcl/ws/win32/app_window.h"

namespace win32 {

void AppWindow::RegisterWindowClass() { NativeWindow::RegisterWindowClass(kKind, nullptr); }

AppWindow::AppWindow(ws::WindowEvents& events, WindowTimers& timers, HWND& current)
    : NativeWindow(events), timers_(timers), current_(current) {
    Create(kKind, AnsiString(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, nullptr);
    // Its window menu offers restore, minimize and close only.
    HMENU menu = GetSystemMenu(Hwnd(), FALSE);
    for (UINT command : {SC_MAXIMIZE, SC_SIZE, SC_MOVE}) DeleteMenu(menu, command, MF_BYCOMMAND);
    // NOTE: the first ShowWindow of a process may take the launcher's show state in place of
    // its own; spend it here, so what the core asks for is what is shown.
    ShowWindow(Hwnd(), SW_HIDE);
    current_ = Hwnd();
}

AppWindow::~AppWindow() { current_ = nullptr; }

LRESULT AppWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            events_.OnCloseRequest();
            return 0;
        case WM_SYSCOMMAND:
            // The core minimizes and restores the taskbar entry with its forms.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                events_.OnMinimize();
                return 0;
            }
            if ((wParam & 0xFFF0) == SC_RESTORE) {
                events_.OnRestore();
                return 0;
            }
            break;
        case WM_TIMER:
            if (wParam == WindowTimers::kTimerId) {
                timers_.Tick();
                return 0;
            }
            break;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            if (wParam) events_.OnSessionEnd();
            return 0;
    }
    return NativeWindow::OnMessage(message, wParam, lParam);
}

}  // namespace win32
