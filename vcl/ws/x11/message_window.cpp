/*
 * Shows a drawn message in a fixed-size dialog of its own. The message is laid out first, since
 * its size sets the window's; the constructor then centres the bare window, writes its properties
 * and maps it. When the window manager later publishes the frame's extents, the place is worked
 * out again with them. Pointer buttons go to the message, whose picture is drawn through the back
 * buffer.
 */
#include "vcl/ws/x11/message_window.h"

#include "vcl/ws/x11/properties.h"

namespace x11 {

namespace {

// The base classes add exposure, structure and property events, so MapNotify and changes of
// _NET_FRAME_EXTENTS arrive without being listed here.
constexpr long kEventMask = KeyPressMask | ButtonPressMask | ButtonReleaseMask;

// Where the window goes so that its frame, of the given extents, is centred on the monitor.
ws::Rect Centred(const ws::Rect& monitor, ws::Size size, const std::vector<long>& frame) {
    // The extents come as left, right, top, bottom; any other count, as when the property is not
    // set, means no frame. On a 1920x1080 monitor at 0,0 a 400x200 window with extents 4, 4, 30, 4
    // measures 408x234 outside and goes to 760,453, its frame starting at 756,423.
    const long left = frame.size() == 4 ? frame[0] : 0, right = frame.size() == 4 ? frame[1] : 0;
    const long top = frame.size() == 4 ? frame[2] : 0, bottom = frame.size() == 4 ? frame[3] : 0;
    const int outerWidth = size.width + static_cast<int>(left + right);
    const int outerHeight = size.height + static_cast<int>(top + bottom);
    return {monitor.left + (monitor.width - outerWidth) / 2 + static_cast<int>(left),
            monitor.top + (monitor.height - outerHeight) / 2 + static_cast<int>(top), size.width,
            size.height};
}

// The monitor of the warning screen when one is shown, else the primary one.
ws::Rect HomeMonitor(Connection& connection, const WindowList& windows) {
    if (auto* form = static_cast<Toplevel*>(windows.VisibleForm())) {
        XWindowAttributes attributes{};
        ::Window child = None;
        int x = 0, y = 0;
        // The attributes' own position is relative to the parent, which may be a window manager's
        // frame, so the form's centre is translated to root coordinates.
        if (XGetWindowAttributes(connection.display(), form->id(), &attributes) &&
            XTranslateCoordinates(connection.display(), form->id(), connection.root(), attributes.width / 2,
                                  attributes.height / 2, &x, &y, &child))
            return connection.MonitorAt(x, y);
    }
    return connection.PrimaryMonitor();
}

}  // namespace

// monitor_ has to be declared before message_, whose layout takes half the monitor's width. The
// window starts at 1x1 and gets its real size once that layout is known.
MessageWindow::MessageWindow(Connection& connection, WindowList& windows, FontCache& fonts,
                             const ws::MessageSpec& message, Toplevel* owner, ::Window group,
                             ws::WindowEvents& events)
    : PaintedWindow(Kind::Dialog, connection, windows, events, {0, 0, 1, 1}, kEventMask),
      fonts_(fonts),
      monitor_(HomeMonitor(connection, windows)),
      message_(message, fonts.MessageFont(connection.PixelsPerInch()), monitor_.width / 2,
               connection.PixelsPerInch(), events) {
    place_ = Centred(monitor_, message_.size(), {});
    XMoveResizeWindow(display(), id(), place_.left, place_.top, static_cast<unsigned>(place_.width),
                      static_cast<unsigned>(place_.height));
    buffer().Resize(message_.size());

    SetCaption(message.caption);
    SetWindowType(atoms()._NET_WM_WINDOW_TYPE_DIALOG);
    SetFrame(Frame::Dialog);
    std::vector<Atom> states{atoms()._NET_WM_STATE_MODAL};
    if (owner != nullptr) {
        // An owned message has no taskbar entry of its own: it belongs to its owner's.
        SetTransientFor(owner->id());
        states.insert(states.end(), {atoms()._NET_WM_STATE_SKIP_TASKBAR, atoms()._NET_WM_STATE_SKIP_PAGER});
    }
    SetStateAtoms(states);
    SetGroup(group);
    // Static gravity makes the position mean the window itself and not its frame, which is what
    // Centred returns.
    SetSizeHints(place_, true, StaticGravity);
    Map();
}

void MessageWindow::Show(ws::WindowState state) {
    if (state == ws::WindowState::Hidden) {
        Withdraw();
        return;
    }
    Map();
    XRaiseWindow(display(), id());
}

// A decorating window manager puts its frame around the window at the place asked for; the
// frame, not the window, is what must be centred.
void MessageWindow::CentreFrame() {
    const ws::Rect place = Centred(monitor_, message_.size(),
                                   GetCardinals(display(), id(), atoms()._NET_FRAME_EXTENTS, XA_CARDINAL));
    // Extents that leave the place as it was end here, so a repeated notice causes no further
    // move.
    if (place == place_) return;
    place_ = place;
    SetSizeHints(place_, true, StaticGravity);
    XMoveWindow(display(), id(), place_.left, place_.top);
}

void MessageWindow::HandleEvent(const XEvent& event) {
    switch (event.type) {
        case MapNotify:
            // The base notes the mapping first. The keyboard is asked for only now because X
            // refuses the focus to a window that is not viewable.
            PaintedWindow::HandleEvent(event);
            Activate();
            return;
        case PropertyNotify:
            if (event.xproperty.atom == atoms()._NET_FRAME_EXTENTS) CentreFrame();
            break;
        case ButtonPress:
        case ButtonRelease:
            if (event.xbutton.button == Button1) {
                MarkDirty();
                message_.OnPointerButton(event.type == ButtonPress, event.xbutton.x, event.xbutton.y,
                                         enabled());
            }
            return;
    }
    PaintedWindow::HandleEvent(event);
}

void MessageWindow::PaintBuffer() {
    BufferCanvas canvas(connection_, fonts_, buffer());
    message_.Paint(canvas, message_.size());
}

}  // namespace x11
