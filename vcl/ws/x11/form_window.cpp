#include "vcl/ws/x11/form_window.h"

#include <algorithm>
#include <utility>

#include "vcl/ws/x11/properties.h"

namespace x11 {

namespace {

constexpr long kNetWmStateRemove = 0, kNetWmStateAdd = 1;
constexpr long kSourceApplication = 1;

}  // namespace

FormWindow::FormWindow(Connection& connection, WindowList& windows, FontCache& fonts, ::Window owner,
                       ws::WindowEvents& events)
    : PaintedWindow(Kind::Form, connection, windows, events, {0, 0, 1, 1}, KeyPressMask), fonts_(fonts) {
    SetWindowType(atoms()._NET_WM_WINDOW_TYPE_NORMAL);
    SetFrame(Frame::Bare);
    SetTransientFor(owner);
    SetGroup(owner);
    SetStateAtoms(StateAtoms());
}

// The core's places count from the primary monitor's corner.
void FormWindow::SetBounds(const ws::Rect& bounds) {
    const ws::Rect primary = connection_.PrimaryMonitor();
    bounds_ = {primary.left + bounds.left, primary.top + bounds.top, bounds.width, bounds.height};
    SetSizeHints(bounds_, false);
    if (!maximized_) MoveResize(bounds_);
}

void FormWindow::MoveResize(const ws::Rect& place) {
    XMoveResizeWindow(display(), id(), place.left, place.top, static_cast<unsigned>(std::max(place.width, 1)),
                      static_cast<unsigned>(std::max(place.height, 1)));
    if (ws::Size size{place.width, place.height}; size != size_) {
        size_ = size;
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
    const bool wasMaximized = std::exchange(maximized_, maximized);
    const Atoms& a = atoms();
    fullScreen_ = maximized && connection_.WindowManagerSupports(a._NET_WM_STATE_FULLSCREEN);
    if (!connection_.HasEwmhWindowManager()) {
        SetStateAtoms(StateAtoms());
        MoveResize(maximized ? connection_.MonitorAt(bounds_.left + bounds_.width / 2,
                                                     bounds_.top + bounds_.height / 2)
                             : bounds_);
        Map();
        return;
    }
    // The manager reads the property when it takes the window on; after that only a request
    // counts. It covers the monitor the window is on, so the window goes to its place first.
    if (withdrawn()) {
        MoveResize(bounds_);
        SetStateAtoms(StateAtoms());
    }
    Map();
    const long action = maximized ? kNetWmStateAdd : kNetWmStateRemove;
    SendToWindowManager(display(), connection_.root(), id(), a._NET_WM_STATE,
                        {action, static_cast<long>(a._NET_WM_STATE_MAXIMIZED_VERT),
                         static_cast<long>(a._NET_WM_STATE_MAXIMIZED_HORZ), kSourceApplication, 0});
    if (fullScreen_ || wasMaximized)
        SendToWindowManager(display(), connection_.root(), id(), a._NET_WM_STATE,
                            {fullScreen_ ? kNetWmStateAdd : kNetWmStateRemove,
                             static_cast<long>(a._NET_WM_STATE_FULLSCREEN), 0, kSourceApplication, 0});
}

// Maximized windows stop at the work area under most window managers, which leaves their panels
// in view; full screen covers the whole monitor. The maximized state goes along, so the window
// reads as maximized to anyone who looks.
std::vector<Atom> FormWindow::StateAtoms() const {
    const Atoms& a = atoms();
    std::vector<Atom> states{a._NET_WM_STATE_SKIP_TASKBAR, a._NET_WM_STATE_SKIP_PAGER};
    if (maximized_)
        states.insert(states.end(), {a._NET_WM_STATE_MAXIMIZED_VERT, a._NET_WM_STATE_MAXIMIZED_HORZ});
    if (fullScreen_) states.push_back(a._NET_WM_STATE_FULLSCREEN);
    return states;
}

void FormWindow::HandleEvent(const XEvent& event) {
    switch (event.type) {
        case MapNotify:
            // Shown, it takes the keyboard, as on Windows; not from behind an open message.
            PaintedWindow::HandleEvent(event);
            if (enabled()) Activate();
            return;
        case ConfigureNotify:
            if (ws::Size size{event.xconfigure.width, event.xconfigure.height}; size != size_) {
                size_ = size;
                MarkDirty();
            }
            return;
    }
    PaintedWindow::HandleEvent(event);
}

void FormWindow::PaintBuffer() {
    buffer().Resize(size_);
    BufferCanvas canvas(connection_, fonts_, buffer());
    events_.OnPaint(canvas);
}

}  // namespace x11
