// A form: a borderless pop-up owned by the application's window, so it has no taskbar button
// of its own, painted by the core through a back buffer.
#pragma once

#include "vcl/ws/win32/native_window.h"

namespace win32 {

class FormWindow : public NativeWindow {
public:
    static constexpr wchar_t kKind[] = L"Form";
    static void RegisterWindowClass();

    FormWindow(HWND owner, ws::WindowEvents& events);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint();
};

}  // namespace win32
