// A backend's live windows, in the order they were made, and what the loop asks of them all.
#pragma once

#include <algorithm>
#include <vector>

namespace linux_ws {

// Window has handle() (the window system's name for it), kind(), shown(), AwaitsFirstPaint()
// and PaintIfDirty().
template <class Window>
class WindowList {
public:
    void Add(Window* window) { windows_.push_back(window); }
    void Remove(Window* window) { std::erase(windows_, window); }
    bool Contains(const Window* window) const {
        return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
    }
    const std::vector<Window*>& all() const { return windows_; }

    template <class Handle>
    Window* Find(Handle handle) const {
        auto it = std::find_if(windows_.begin(), windows_.end(),
                               [handle](Window* w) { return w->handle() == handle; });
        return it == windows_.end() ? nullptr : *it;
    }
    // The first shown form: the warning screen.
    Window* VisibleForm() const {
        auto it = std::find_if(windows_.begin(), windows_.end(),
                               [](Window* w) { return w->kind() == Window::Kind::Form && w->shown(); });
        return it == windows_.end() ? nullptr : *it;
    }
    bool AnyAwaitsFirstPaint() const {
        return std::any_of(windows_.begin(), windows_.end(), [](Window* w) { return w->AwaitsFirstPaint(); });
    }
    // A paint may open a message (an error report) that adds windows, or end one: go by a copy.
    void PaintDirty() const {
        const std::vector<Window*> windows = windows_;
        for (Window* window : windows)
            if (Contains(window)) window->PaintIfDirty();
    }

private:
    std::vector<Window*> windows_;
};

}  // namespace linux_ws
