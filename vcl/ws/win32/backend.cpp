/*
 * Implements the windowing interface on Win32: it creates windows, fonts and timers, measures text
 * and pumps the thread's messages. Two members tie the calls together. The memory device context
 * measuring_ serves every text and density query, and appWindow_ holds the application window's
 * handle, which AppWindow fills in when created and clears when destroyed. Timers and the
 * clipboard are given that handle, so the application window is created before either is used.
 */
#include "vcl/ws/win32/backend.h"

#include <stdexcept>

#include "vcl/ws/win32/app_window.h"
#include "vcl/ws/win32/clipboard.h"
#include "vcl/ws/win32/font.h"
#include "vcl/ws/win32/form_window.h"
#include "vcl/ws/win32/message_window.h"
#include "vcl/ws/win32/process_info.h"
#include "vcl/ws/win32/resources.h"
#include "vcl/ws/win32/text.h"

namespace ws {

std::unique_ptr<Backend> Backend::Open() { return std::make_unique<win32::Win32Backend>(); }

}  // namespace ws

namespace win32 {

// The window classes are registered here because a window can only be created from a class that
// already exists.
Win32Backend::Win32Backend() : showRequest_(LauncherShowRequest()), measuring_(CreateCompatibleDC(nullptr)) {
    if (!measuring_) throw std::runtime_error("cannot get a device context for the screen");
    AppWindow::RegisterWindowClass();
    FormWindow::RegisterWindowClass();
    MessageWindow::RegisterWindowClass();
}

AnsiString Win32Backend::ExecutablePath() { return ModulePath(); }

std::optional<std::string> Win32Backend::LoadResource(const std::string& name) {
    return LoadModuleResource(name);
}

int Win32Backend::PixelsPerInch() { return GetDeviceCaps(measuring_.get(), LOGPIXELSY); }

std::unique_ptr<ws::Window> Win32Backend::CreateAppWindow(ws::WindowEvents& events) {
    return std::make_unique<AppWindow>(events, timers_, appWindow_);
}

std::unique_ptr<ws::Window> Win32Backend::CreateFormWindow(ws::Window& owner, ws::WindowEvents& events) {
    return std::make_unique<FormWindow>(static_cast<NativeWindow&>(owner).Hwnd(), events);
}

std::unique_ptr<ws::Window> Win32Backend::CreateMessageWindow(const ws::MessageSpec& message,
                                                              ws::Window* owner, ws::WindowEvents& events) {
    // A null owner gives an unowned message window; any other must be a NativeWindow, as the cast
    // is unchecked.
    HWND ownerHwnd = owner != nullptr ? static_cast<NativeWindow*>(owner)->Hwnd() : nullptr;
    return std::make_unique<MessageWindow>(message, ownerHwnd, builtInFace_, events);
}

std::unique_ptr<ws::Font> Win32Backend::CreateFont(const ws::FontSpec& request) {
    return std::make_unique<GdiFont>(request, builtInFace_);
}

ws::Size Win32Backend::TextExtent(const ws::Font& font, const AnsiString& text) {
    const std::wstring wide = Wide(text);
    // GetTextExtentPoint32W measures with whatever font the context holds, so the selection has to
    // come first.
    Selection selection(measuring_.get(), static_cast<const GdiFont&>(font).Handle());
    SIZE extent{};
    GetTextExtentPoint32W(measuring_.get(), wide.c_str(), static_cast<int>(wide.size()), &extent);
    return {extent.cx, extent.cy};
}

// The font mapper's choice shows in the face name of the selected font.
bool Win32Backend::IsSubstitute(const ws::Font& font) {
    const auto& gdiFont = static_cast<const GdiFont&>(font);
    Selection selection(measuring_.get(), gdiFont.Handle());
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(measuring_.get(), LF_FACESIZE, face);
    // The comparison ignores case, so "arial" requested and "Arial" reported count as the same
    // face.
    return lstrcmpiW(face, gdiFont.Face().c_str()) != 0;
}

// Timers go to the taskbar entry's window, which lives as long as the program's windows.
std::unique_ptr<ws::Timer> Win32Backend::CreateTimer(int intervalMs, std::function<void()> onTick) {
    return timers_.Add(appWindow_, intervalMs, std::move(onTick));
}

void Win32Backend::WaitAndDispatch() {
    MSG msg;
    // GetMessageW blocks until a message comes; it returns 0 for WM_QUIT and -1 on failure, and
    // neither leaves anything to dispatch.
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) return;
    // Like IsDialogMessage: the dialog sees its keys before its controls do.
    if (NativeWindow* window = NativeWindow::From(GetAncestor(msg.hwnd, GA_ROOT));
        window && window->PreTranslate(msg))
        return;
    // Posts the character messages for key presses, so a key that PreTranslate consumed produces
    // none.
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void Win32Backend::Beep() { MessageBeep(0); }

bool Win32Backend::SetClipboardText(const AnsiString& text) { return PutTextOnClipboard(appWindow_, text); }

}  // namespace win32
