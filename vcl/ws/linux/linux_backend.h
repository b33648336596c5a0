// What the X11 and Wayland backends do alike: the executable's path and resources, fonts
// and their measures, timers, the event loop and its rule for a session that ends. Each backend
// adds its protocol: windows, painting, input, the bell and the clipboard.
#pragma once

#include "vcl/ws/linux/accessibility.h"
#include "vcl/ws/linux/drawn_window.h"
#include "vcl/ws/linux/event_loop.h"
#include "vcl/ws/linux/window_list.h"
#include "vcl/ws/sound/alert_sound.h"
#include "vcl/ws/text/text.h"
#include "vcl/ws/window_system.h"

namespace linux_ws {

class LinuxBackend : public ws::Backend, protected EventSource {
public:
    AnsiString ExecutablePath() override;
    std::optional<std::string> LoadResource(const std::string& name) override;
    ws::ShowRequest StartupShowRequest() override { return ws::ShowRequest::Default; }

    std::unique_ptr<ws::Font> CreateFont(const ws::FontSpec& font) override;
    ws::Size TextExtent(const ws::Font& font, const AnsiString& text) override;
    bool IsSubstitute(const ws::Font& font) override;

    std::unique_ptr<ws::Timer> CreateTimer(int intervalMs, std::function<void()> onTick) override;
    void WaitAndDispatch() override { loop_.WaitAndDispatch(*this); }

protected:
    // The application's window reports the end of the session.
    void SetApplicationEvents(ws::WindowEvents& events) { applicationEvents_ = &events; }
    // For the backend's OnIdle: once the warning screen has shown its first picture, what waits
    // for nothing before it is made ready, so that the first beep does not wait for the sound
    // server. Whether it has.
    bool ReadyAfterFirstPicture(const WindowList& windows);
    void OnSessionEnd() override;
    // Where a screen reader may listen (busOnDisplay: the display server names its bus), the
    // windows are given to it from now on.
    void StartAccessibility(bool busOnDisplay);
    // Gives the window what screen readers see of it, when they may listen; screenPlace tells
    // where it is on the screen, where the system says. Returns what it gave, or null.
    AccessibleWindow* MakeAccessible(DrawnWindow& window,
                                     std::function<std::optional<ws::Rect>()> screenPlace = {});

    text::FontLibrary fonts_;
    sound::AlertSound alertSound_;

private:
    std::unique_ptr<Accessibility> accessibility_;
    EventLoop loop_;
    ws::WindowEvents* applicationEvents_ = nullptr;
};

}  // namespace linux_ws
