// The Windows backend: the seam carried out with the Windows API's wide functions.
#pragma once

#include "vcl/ws/win32/built_in_face.h"
#include "vcl/ws/win32/handles.h"
#include "vcl/ws/win32/timers.h"
#include "vcl/ws/window_system.h"

namespace win32 {

class Win32Backend final : public ws::Backend {
public:
    // Throws std::runtime_error when the program's windows cannot be had.
    Win32Backend();

    AnsiString ExecutablePath() override;
    std::optional<std::string> LoadResource(const std::string& name) override;
    ws::ShowRequest StartupShowRequest() override { return showRequest_; }
    int PixelsPerInch() override;
    std::unique_ptr<ws::Window> CreateAppWindow(ws::WindowEvents& events) override;
    std::unique_ptr<ws::Window> CreateFormWindow(ws::Window& owner, ws::WindowEvents& events) override;
    std::unique_ptr<ws::Window> CreateMessageWindow(const ws::MessageSpec& message, ws::Window* owner,
                                                    ws::WindowEvents& events) override;
    std::unique_ptr<ws::Font> CreateFont(const ws::FontSpec& request) override;
    ws::Size TextExtent(const ws::Font& font, const AnsiString& text) override;
    bool IsSubstitute(const ws::Font& font) override;
    std::unique_ptr<ws::Timer> CreateTimer(int intervalMs, std::function<void()> onTick) override;
    void WaitAndDispatch() override;
    void Beep() override;
    bool SetClipboardText(const AnsiString& text) override;

private:
    BuiltInFace builtInFace_;  // first: it goes after every font made from it
    // Read before any window is shown: the first ShowWindow may consume it.
    ws::ShowRequest showRequest_;
    UniqueDc measuring_;  // a screen-compatible DC for fonts and density
    WindowTimers timers_;
    HWND appWindow_ = nullptr;
};

}  // namespace win32
