// The connection to the X server and what the backend asks of the screen: its atoms, whether
// an EWMH window manager runs, the monitors and the density.
#pragma once

#include "vcl/ws/x11/xlib.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vcl/ws/window_system.h"
#include "vcl/ws/x11/atoms.h"

namespace x11 {

class Connection {
public:
    // Throws std::runtime_error with a one-line reason when there is no usable display.
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display() const { return display_.get(); }
    const Atoms& atoms() const { return *atoms_; }
    int screen() const { return DefaultScreen(display()); }
    ::Window root() const { return RootWindow(display(), screen()); }
    Visual* visual() const { return DefaultVisual(display(), screen()); }
    Colormap colormap() const { return DefaultColormap(display(), screen()); }
    int depth() const { return DefaultDepth(display(), screen()); }

    // Whether the connection to the server is gone (the server ended or dropped the program).
    bool lost() const { return lost_; }
    // The first protocol error the server reported about the program's own requests since the
    // last call, as one line; empty when none.
    std::string TakeError() { return std::exchange(error_, {}); }

    // Xft.dpi when the user set it, else the density the screen's physical size gives.
    int PixelsPerInch() const;
    // Whether a window manager that follows EWMH is running now.
    bool HasEwmhWindowManager();
    // Whether the running window manager lists the hint in _NET_SUPPORTED.
    bool WindowManagerSupports(Atom hint);
    // What is known of the window manager is read again at the next question when the root's
    // properties that name it change, or its window goes (a manager that starts, ends or is
    // replaced while the program runs). Events on other windows are no business of this.
    void HandleEvent(const XEvent& event);
    // The primary monitor's bounds (the first monitor's, or the whole screen's without XRandR).
    ws::Rect PrimaryMonitor() const;
    // The monitor holding the point, or the primary one.
    ws::Rect MonitorAt(int x, int y) const;

    // The server time of the latest event that carried one, which a selection's owner and a
    // request for the keyboard must give; CurrentTime before any.
    Time lastEventTime() const { return lastEventTime_; }
    void NoteEventTime(Time time) {
        if (time != CurrentTime) lastEventTime_ = time;
    }

private:
    struct CloseDisplay {
        void operator()(Display* d) const { XCloseDisplay(d); }
    };
    std::vector<ws::Rect> Monitors(bool primaryFirst) const;
    struct WindowManager {
        ::Window check = None;  // its _NET_SUPPORTING_WM_CHECK window; None without one
        std::vector<Atom> supported;
    };
    const WindowManager& windowManager();
    static int OnProtocolError(Display* display, XErrorEvent* error);
    static void OnConnectionLost(Display*, void* self);

    std::unique_ptr<Display, CloseDisplay> display_;
    std::unique_ptr<Atoms> atoms_;
    // Read on the first question after a change: asking costs two or three round trips.
    std::optional<WindowManager> windowManager_;
    Time lastEventTime_ = CurrentTime;
    bool lost_ = false;
    std::string error_;
};

}  // namespace x11
