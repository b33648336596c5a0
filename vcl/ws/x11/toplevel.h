// What the program's three kinds of window share: an X top-level window with its ICCCM and
// EWMH properties, the close request, whether it takes input, and the window manager's
// minimize and restore of it.
//
// A window never follows the window manager's minimize or restore alone: whichever window the
// manager iconifies or brings back by itself (the taskbar, a title bar's button, a pager), the
// change is reported on that window, and the core moves every window together.
#pragma once

#include "vcl/ws/x11/xlib.h"

#include <string>
#include <vector>

#include "vcl/ws/linux/window_list.h"
#include "vcl/ws/x11/connection.h"
#include "vcl/ws/x11/x_handles.h"

namespace x11 {

// The backend's live windows, found by X id.
using linux_ws::WindowList;

class Toplevel : public linux_ws::DrawnWindow {
public:
    ~Toplevel() override;

    ::Window id() const { return window_.get(); }
    // The id again, by the name WindowList finds windows by.
    ::Window handle() const { return id(); }
    bool shown() const override { return mapped_; }

    void SetIcon(const ws::Image& icon) override;
    void SetOpacity(std::uint8_t alpha) override;
    void SetBounds(const ws::Rect&) override {}
    void Invalidate(const ws::Rect&) override {}

    // Handles an event for this window. The window may be destroyed by what it reports.
    virtual void HandleEvent(const XEvent& event);
    // Asks for the keyboard, as a window that has just been shown does.
    void Activate();
    // Sets the opacity again, for compositors that read it only once the window is seen.
    void ReassertOpacity();

protected:
    Toplevel(Kind kind, Connection& connection, WindowList& windows, ws::WindowEvents& events,
             const ws::Rect& bounds, long eventMask);

    Display* display() const { return connection_.display(); }
    const Atoms& atoms() const { return connection_.atoms(); }

    void SetWindowType(Atom type);
    // _NET_WM_STATE as the window manager reads it when the window is mapped (each time).
    void SetStateAtoms(const std::vector<Atom>& states);
    // The frame a window manager puts around the window (_MOTIF_WM_HINTS): none (bare), or a
    // dialog's: a title bar with the window menu and the close box, movable, of a fixed size.
    enum class Frame { Bare, Dialog };
    void SetFrame(Frame frame);
    void SetTransientFor(::Window owner);
    // The window group (WM_HINTS), led by the taskbar entry's window.
    void SetGroup(::Window leader);
    // Showing and hiding as ICCCM has it: a withdrawn window starts iconic by a hint, a
    // managed one is iconified by asking the window manager; a window asked to show awaits
    // its first paint.
    void Map();
    void Iconify();
    void Withdraw();
    bool withdrawn() const { return withdrawn_; }
    bool iconic() const { return iconicAsked_; }
    // WM_NORMAL_HINTS: the place is the program's own; a fixed size when asked. With
    // StaticGravity the place is the window's own, inside whatever frame the manager adds.
    void SetSizeHints(const ws::Rect& bounds, bool fixedSize, int gravity = NorthWestGravity);

    Connection& connection_;

private:
    void SetHints(bool iconic);
    void PutCaption(const std::string& shown) override;
    void OnWmStateChanged();
    // Whether an iconic window is one the window manager minimized.
    bool Minimized() const;

    WindowHandle window_;
    ::Window group_ = None;
    std::vector<Atom> states_;
    // WM_STATE as the window manager last set it.
    long wmState_ = WithdrawnState;
    std::uint8_t opacity_ = 255;
    bool mapped_ = false;
    bool withdrawn_ = true;
    // What the program last asked for: iconic or not (when not withdrawn).
    bool iconicAsked_ = false;
    // Set once the window is gone from the server without us.
    bool destroyedByOthers_ = false;
};

}  // namespace x11
