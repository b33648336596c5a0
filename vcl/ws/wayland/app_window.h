// The application's window, the taskbar entry. Wayland has no window that is never seen: the
// entry is what the compositor shows for the forms' toplevels, so its title, icon and app id go
// on each of them.
//
// Minimizing is a request the compositor may ignore, and it never says whether a window is
// minimized, nor can a client restore one: the entry's minimize and restore are neither
// reported nor carried out in reverse.
#pragma once

#include <string>
#include <vector>

#include "vcl/ws/window_system.h"

namespace wayland {

class FormWindow;

class AppWindow : public ws::Window {
public:
    explicit AppWindow(ws::WindowEvents& events) : events_(events) {}
    ~AppWindow() override;

    ws::WindowEvents& events() const { return events_; }
    const std::string& title() const { return title_; }
    const ws::Image& icon() const { return icon_; }
    void AddForm(FormWindow* form) { forms_.push_back(form); }
    void RemoveForm(FormWindow* form) { std::erase(forms_, form); }

    void SetCaption(const AnsiString& caption) override;
    void SetIcon(const ws::Image& icon) override;
    void SetBounds(const ws::Rect&) override {}
    void Show(ws::WindowState state) override;
    void SetOpacity(std::uint8_t) override {}
    void SetEnabled(bool) override {}
    void Invalidate(const ws::Rect&) override {}
    void SetReadableTexts(const std::vector<ws::ReadableText>&) override {}

private:
    ws::WindowEvents& events_;
    std::string title_;
    ws::Image icon_;
    std::vector<FormWindow*> forms_;
};

}  // namespace wayland
