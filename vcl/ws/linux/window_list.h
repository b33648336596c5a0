// A backend's live windows, in the order they were made, and what the loop asks of them all.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace linux_ws {

// A window's caption (UTF-8) and whether it is shown with the mark after it (see
// WindowList::MarkCaptionsUnderMessages).
struct MarkableCaption {
    // What a window manager counts as a different caption, and draws as nothing: U+034F COMBINING
    // GRAPHEME JOINER, a mark that is printable, unlike the invisible format characters they drop.
    static constexpr char kMark[] = "\u034F";

    std::string text;
    bool marked = false;

    std::string Shown() const { return marked ? text + kMark : text; }
    // Whether that changed what is shown.
    bool Mark(bool mark) {
        const bool changed = mark != marked;
        marked = mark;
        return changed;
    }
};

// Window has handle() (the window system's name for it), kind(), shown(), AwaitsFirstPaint(),
// PaintIfDirty(), caption() and MarkCaption(bool).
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

    // Some window managers tell windows of one caption apart by a number (kwin: "kiken <2>"),
    // which would change a message's caption. While a message is up, another window with the
    // same caption (the taskbar's entry) shows it with the mark after it.
    void MarkCaptionsUnderMessages() const {
        for (Window* window : windows_)
            window->MarkCaption(window->kind() != Window::Kind::Dialog &&
                                std::any_of(windows_.begin(), windows_.end(), [window](Window* other) {
                                    return other->kind() == Window::Kind::Dialog &&
                                           other->caption() == window->caption();
                                }));
    }

private:
    std::vector<Window*> windows_;
};

}  // namespace linux_ws
