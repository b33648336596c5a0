// A backend's live windows, in the order they were made, and what the loop asks of them all.
#pragma once

#include <string>
#include <vector>

namespace linux_ws {

class DrawnWindow;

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

class WindowList {
public:
    void Add(DrawnWindow* window) { windows_.push_back(window); }
    void Remove(DrawnWindow* window) { std::erase(windows_, window); }
    bool Contains(const DrawnWindow* window) const;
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
    DrawnWindow* VisibleForm() const;
    bool AnyAwaitsFirstPaint() const;
    // A paint may open a message (an error report) that adds windows, or end one: go by a copy.
    void PaintDirty() const;

    // Some window managers tell windows of one caption apart by a number (kwin: "kiken <2>"),
    // which would change a message's caption. While a message is up, another window with the
    // same caption (the taskbar's entry) shows it with the mark after it.
    void MarkCaptionsUnderMessages() const;

private:
    std::vector<DrawnWindow*> windows_;
};

}  // namespace linux_ws
