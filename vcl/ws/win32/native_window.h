// What the program's windows share: the native window they own, the link from it back to
// them, and the parts of ws::Window that are the same for every kind of window.
#pragma once

#include <string>

#include "vcl/ws/win32/handles.h"
#include "vcl/ws/window_system.h"

namespace win32 {

class NativeWindow : public ws::Window {
public:
    // The program's window behind a native one, or null for any other window.
    static NativeWindow* From(HWND hwnd);
    // The class of the program's windows of a kind: "<program>.<kind>".
    static std::wstring ClassName(const wchar_t* kind);
    // Registers the class of a kind, whose windows report to their NativeWindow; throws
    // std::runtime_error.
    static void RegisterWindowClass(const wchar_t* kind, HBRUSH background);

    HWND Hwnd() const { return hwnd_.get(); }
    // A chance to act on a queued message before it is dispatched; true when it was used.
    virtual bool PreTranslate(const MSG&) { return false; }

    void SetCaption(const AnsiString& caption) override;
    void SetIcon(const ws::Image& icon) override;
    void SetBounds(const ws::Rect& bounds) override;
    void Show(ws::WindowState state) override;
    void SetOpacity(std::uint8_t alpha) override;
    void SetEnabled(bool enabled) override;
    void Invalidate(const ws::Rect& rect) override;
    void SetReadableTexts(const std::vector<ws::ReadableText>&) override {}

protected:
    explicit NativeWindow(ws::WindowEvents& events) : events_(events) {}
    ~NativeWindow() override;
    // Creates the native window of a registered kind, hidden; throws std::runtime_error.
    void Create(const wchar_t* kind, const AnsiString& text, DWORD style, DWORD exStyle, HWND owner);
    // Destroys the native window before the destructor would: for a window whose own members
    // are in use by the native one (a font its controls hold), so that they outlive it.
    void DestroyNative();
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    ws::WindowEvents& events_;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    UniqueIcon bigIcon_;
    UniqueIcon smallIcon_;
    UniqueWindow hwnd_;  // last member: the window goes before what it shows
};

}  // namespace win32
