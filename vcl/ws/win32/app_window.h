// The application's own window: the taskbar entry with the program's title and icon. It has
// no size, so it is never seen itself; it owns the forms and carries the timers.
#pragma once

#include "vcl/ws/win32/native_window.h"
#include "vcl/ws/win32/timers.h"

namespace win32 {

class AppWindow : public NativeWindow {
public:
    static constexpr wchar_t kKind[] = L"Application";
    static void RegisterWindowClass();

    // `current` holds this window's handle while it lives.
    AppWindow(ws::WindowEvents& events, WindowTimers& timers, HWND& current);
    ~AppWindow() override;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    WindowTimers& timers_;
    HWND& current_;
};

}  // namespace win32
