// What the program's three kinds of window share: an X top-level window with its ICCCM and
// EWMH properties, the close request, whether it takes input, and the window manager's
// minimize and restore of it.
//
// A window never follows the window manager's minimize or restore alone: whichever window the
// manager iconifies or brings back by itself (the taskbar, a title bar's button, a pager), the
// change is reported on that window, and the core moves every window together.
#pragma once

#include "vcl/ws/x11/xlib.h"

#include <chrono>
#include <string>
#include <vector>

#include "vcl/ws/linux/key_input.h"
#include "vcl/ws/linux/window_list.h"
#include "vcl/ws/window_system.h"
#include "vcl/ws/x11/connection.h"
#include "vcl/ws/x11/x_handles.h"

namespace x11 {

class Toplevel;
// The backend's live windows, found by X id.
using WindowList = linux_ws::WindowList<Toplevel>;

class Toplevel : public ws::Window {
public:
    enum class Kind { Application, Form, Dialog };

    ~Toplevel() override;

    Kind kind() const { return kind_; }
    ::Window id() const { return window_.get(); }
    // The id again, by the name WindowList finds windows by.
    ::Window handle() const { return id(); }
    bool shown() const { return mapped_; }

    void SetCaption(const AnsiString& caption) override;
    const std::string& caption() const { return caption_.text; }
    // Shows the caption with a mark after it, or as it is (see WindowList).
    void MarkCaption(bool marked);
    void SetIcon(const ws::Image& icon) override;
    void SetOpacity(std::uint8_t alpha) override;
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    void SetBounds(const ws::Rect&) override {}
    void Invalidate(const ws::Rect&) override {}

    // Handles an event for this window. The window may be destroyed by what it reports.
    virtual void HandleEvent(const XEvent& event);
    // A key pressed while the window has the keyboard.
    virtual void OnKey(const linux_ws::KeyInput& key) { events_.OnKey(key.key, key.modifiers); }
    // Paints what was invalidated, when it can be seen.
    virtual void PaintIfDirty() {}
    // Whether the window was asked to show and has not yet been painted since.
    virtual bool AwaitsFirstPaint() const { return false; }
    // Asks for the keyboard, as a window that has just been shown does.
    void Activate();
    // Sets the opacity again, for compositors that read it only once the window is seen.
    void ReassertOpacity();

protected:
    Toplevel(Kind kind, Connection& connection, WindowList& windows, ws::WindowEvents& events,
             const ws::Rect& bounds, long eventMask);

    Display* display() const { return connection_.display(); }
    const Atoms& atoms() const { return connection_.atoms(); }
    bool enabled() const { return enabled_; }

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
    // managed one is iconified by asking the window manager.
    void Map();
    // When the window was last asked to show (Map), for AwaitsFirstPaint.
    std::chrono::steady_clock::time_point mapRequestedAt() const { return mapRequestedAt_; }
    void Iconify();
    void Withdraw();
    bool withdrawn() const { return withdrawn_; }
    bool iconic() const { return iconicAsked_; }
    // WM_NORMAL_HINTS: the place is the program's own; a fixed size when asked. With
    // StaticGravity the place is the window's own, inside whatever frame the manager adds.
    void SetSizeHints(const ws::Rect& bounds, bool fixedSize, int gravity = NorthWestGravity);

    Connection& connection_;
    WindowList& windows_;
    ws::WindowEvents& events_;

private:
    void SetHints(bool iconic);
    void PutCaption();
    void OnWmStateChanged();
    // Whether an iconic window is one the window manager minimized.
    bool Minimized() const;

    Kind kind_;
    WindowHandle window_;
    ::Window group_ = None;
    linux_ws::MarkableCaption caption_;
    std::vector<Atom> states_;
    // WM_STATE as the window manager last set it.
    long wmState_ = WithdrawnState;
    bool enabled_ = true;
    std::uint8_t opacity_ = 255;
    bool mapped_ = false;
    bool withdrawn_ = true;
    // What the program last asked for: iconic or not (when not withdrawn).
    bool iconicAsked_ = false;
    std::chrono::steady_clock::time_point mapRequestedAt_;
    // Set once the window is gone from the server without us.
    bool destroyedByOthers_ = false;
};

}  // namespace x11
