#include "vcl/ws/x11/form_window.h"

#include <algorithm>

#include "vcl/ws/x11/keys.h"
#include "vcl/ws/x11/properties.h"

namespace x11 {

namespace {

constexpr long kNetWmStateRemove = 0, kNetWmStateAdd = 1;
constexpr long kSourceApplication = 1;

}  // namespace

FormWindow::FormWindow(Connection& connection, WindowRegistry& registry, FontCache& fonts, ::Window owner,
                       ws::WindowEvents& events)
    : PaintedWindow(Kind::Form, connection, registry, events, {0, 0, 1, 1}, KeyPressMask), fonts_(fonts) {
    SetWindowType(atoms()._NET_WM_WINDOW_TYPE_NORMAL);
    SetDecorated(false);
    SetTransientFor(owner);
    SetGroup(owner);
    SetStateAtoms(StateAtoms());
}

void FormWindow::SetBounds(const ws::Rect& bounds) {
    bounds_ = bounds;
    SetSizeHints(bounds, false);
    if (!maximized_) {
        XMoveResizeWindow(display(), id(), bounds.left, bounds.top,
                          static_cast<unsigned>(std::max(bounds.width, 1)),
                          static_cast<unsigned>(std::max(bounds.height, 1)));
        size_ = {bounds.width, bounds.height};
        MarkDirty();
    }
}

void FormWindow::Show(ws::WindowState state) {
    switch (state) {
        case ws::WindowState::Hidden:
            Withdraw();
            break;
        case ws::WindowState::Minimized:
            Iconify();
            break;
        case ws::WindowState::Normal:
        case ws::WindowState::Maximized:
            ShowRestored(state == ws::WindowState::Maximized);
            break;
    }
}

void FormWindow::ShowRestored(bool maximized) {
    maximized_ = maximized;
    if (!connection_.HasEwmhWindowManager()) {
        SetStateAtoms(StateAtoms());
        const ws::Rect place = maximized ? connection_.MonitorAt(bounds_.left + bounds_.width / 2,
                                                                 bounds_.top + bounds_.height / 2)
                                         : bounds_;
        XMoveResizeWindow(display(), id(), place.left, place.top,
                          static_cast<unsigned>(std::max(place.width, 1)),
                          static_cast<unsigned>(std::max(place.height, 1)));
        size_ = {place.width, place.height};
        MarkDirty();
        Map();
        return;
    }
    // The manager reads the property when it takes the window on; after that only a request counts.
    if (withdrawn()) SetStateAtoms(StateAtoms());
    Map();
    const Atoms& a = atoms();
    SendToWindowManager(
        display(), connection_.root(), id(), a._NET_WM_STATE,
        {maximized ? kNetWmStateAdd : kNetWmStateRemove, static_cast<long>(a._NET_WM_STATE_MAXIMIZED_VERT),
         static_cast<long>(a._NET_WM_STATE_MAXIMIZED_HORZ), kSourceApplication, 0});
}

std::vector<Atom> FormWindow::StateAtoms() const {
    const Atoms& a = atoms();
    std::vector<Atom> states{a._NET_WM_STATE_SKIP_TASKBAR, a._NET_WM_STATE_SKIP_PAGER};
    if (maximized_)
        states.insert(states.end(), {a._NET_WM_STATE_MAXIMIZED_VERT, a._NET_WM_STATE_MAXIMIZED_HORZ});
    return states;
}

void FormWindow::Handle(const XEvent& event) {
    switch (event.type) {
        case ConfigureNotify:
            if (ws::Size size{event.xconfigure.width, event.xconfigure.height}; size != size_) {
                size_ = size;
                MarkDirty();
            }
            return;
        case KeyPress:
            if (enabled()) {
                const KeyInput key = TranslateKey(event.xkey);
                events_.OnKey(key.key, key.modifiers);
            }
            return;
    }
    PaintedWindow::Handle(event);
}

void FormWindow::PaintBuffer() {
    buffer().Resize(size_);
    BufferCanvas canvas(connection_, fonts_, buffer());
    events_.OnPaint(canvas);
}

}  // namespace x11
