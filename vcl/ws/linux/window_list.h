// A backend's live windows, in the order they were made, and what the loop asks of them all.
#pragma once

#include <algorithm>
#include <vector>

#include "vcl/ws/linux/drawn_window.h"

namespace linux_ws {

class WindowList {
public:
    void Add(DrawnWindow* window) { windows_.push_back(window); }
    void Remove(DrawnWindow* window) { std::erase(windows_, window); }
    bool Contains(const DrawnWindow* window) const {
        return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
    }
    const std::vector<DrawnWindow*>& all() const { return windows_; }

    // The window the window system names by handle, as the backend's own Window: a backend's
    // list holds only its own.
    template <class Window, class Handle>
    Window* Find(Handle handle) const {
        for (DrawnWindow* window : windows_)
            if (auto* own = static_cast<Window*>(window); own->handle() == handle) return own;
        return nullptr;
    }
    // The first shown form: the warning screen.
    DrawnWindow* VisibleForm() const {
        auto it = std::find_if(windows_.begin(), windows_.end(), [](DrawnWindow* w) {
            return w->kind() == DrawnWindow::Kind::Form && w->shown();
        });
        return it == windows_.end() ? nullptr : *it;
    }
    bool AnyAwaitsFirstPaint() const {
        return std::any_of(windows_.begin(), windows_.end(),
                           [](DrawnWindow* w) { return w->AwaitsFirstPaint(); });
    }
    // A paint may open a message (an error report) that adds windows, or end one: go by a copy.
    void PaintDirty() const {
        const std::vector<DrawnWindow*> windows = windows_;
        for (DrawnWindow* window : windows)
            if (Contains(window)) window->PaintIfDirty();
    }

    // Some window managers tell windows of one caption apart by a number (kwin: "kiken <2>"),
    // which would change a message's caption. While a message is up, another window with the
    // same caption (the taskbar's entry) shows it with the mark after it.
    void MarkCaptionsUnderMessages() const {
        for (DrawnWindow* window : windows_)
            window->MarkCaption(window->kind() != DrawnWindow::Kind::Dialog &&
                                std::any_of(windows_.begin(), windows_.end(), [window](DrawnWindow* other) {
                                    return other->kind() == DrawnWindow::Kind::Dialog &&
                                           other->caption() == window->caption();
                                }));
    }

private:
    std::vector<DrawnWindow*> windows_;
};

}  // namespace linux_ws
