// A modal message: the caption, an optional system icon, the text in the system's message
// font (the built-in face where that lacks Japanese), wrapped within half the screen's width,
// and a row of push buttons; centred on the owner's monitor. It reports key presses, button
// clicks and close requests to the core.
#pragma once

#include <vector>

#include "vcl/ws/win32/built_in_face.h"
#include "vcl/ws/win32/native_window.h"

namespace win32 {

class MessageWindow : public NativeWindow {
public:
    static constexpr wchar_t kKind[] = L"Message";
    static void RegisterWindowClass();

    MessageWindow(const ws::MessageSpec& message, HWND owner, const BuiltInFace& builtIn,
                  ws::WindowEvents& events);
    ~MessageWindow() override;

    // Enter, Escape and C pressed in the dialog or its buttons go to the core, not the controls.
    bool PreTranslate(const MSG& msg) override;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    HWND AddChild(const wchar_t* className, const std::wstring& text, DWORD style, const RECT& rect, int id);
    void Layout(const ws::MessageSpec& message, HWND owner);

    UniqueFont font_;            // held by the controls: it goes after the window (see the destructor)
    std::vector<HWND> buttons_;  // children: they go with the dialog
    HWND defaultButton_ = nullptr;
};

}  // namespace win32
