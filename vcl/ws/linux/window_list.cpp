/*
 * Answers the loop's questions about the live windows, and passes painting and caption marks on to
 * them, by scanning the list in the order the windows were added. The list holds plain pointers
 * and deletes none of them.
 */
#include "vcl/ws/linux/window_list.h"

#include <algorithm>

#include "vcl/ws/linux/drawn_window.h"

namespace linux_ws {

// Compares addresses without touching `window`, so PaintDirty can ask about one that is already
// destroyed.
bool WindowList::Contains(const DrawnWindow* window) const {
    return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

DrawnWindow* WindowList::VisibleForm() const {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [](DrawnWindow* w) { return w->kind() == DrawnWindow::Kind::Form && w->shown(); });
    return it == windows_.end() ? nullptr : *it;
}

bool WindowList::AnyAwaitsFirstPaint() const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [](DrawnWindow* w) { return w->AwaitsFirstPaint(); });
}

void WindowList::PaintDirty() const {
    const std::vector<DrawnWindow*> windows = windows_;
    for (DrawnWindow* window : windows)
        if (Contains(window)) window->PaintIfDirty();
}

void WindowList::MarkCaptionsUnderMessages() const {
    const auto isMessageWith = [](const std::string& caption) {
        return [&caption](DrawnWindow* other) {
            return other->kind() == DrawnWindow::Kind::Dialog && other->caption() == caption;
        };
    };
    // Every window is told true or false each time, so a form marked while a dialog shares its
    // caption loses the mark on the next call after that dialog is removed.
    for (DrawnWindow* window : windows_)
        window->MarkCaption(window->kind() != DrawnWindow::Kind::Dialog &&
                            std::any_of(windows_.begin(), windows_.end(), isMessageWith(window->caption())));
}

}  // namespace linux_ws
