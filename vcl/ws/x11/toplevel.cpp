#include "vcl/ws/x11/toplevel.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "vcl/ws/linux/program_name.h"
#include "vcl/ws/x11/properties.h"

namespace x11 {

Toplevel::Toplevel(Kind kind, Connection& connection, WindowList& windows, ws::WindowEvents& events,
                   const ws::Rect& bounds, long eventMask)
    : DrawnWindow(kind, windows, events), connection_(connection) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = eventMask | StructureNotifyMask | PropertyChangeMask;
    attributes.background_pixmap = None;  // the back buffer paints every pixel
    attributes.colormap = connection.colormap();
    attributes.bit_gravity = NorthWestGravity;
    window_ = WindowHandle(
        display(), XCreateWindow(display(), connection.root(), bounds.left, bounds.top,
                                 static_cast<unsigned>(std::max(bounds.width, 1)),
                                 static_cast<unsigned>(std::max(bounds.height, 1)), 0, connection.depth(),
                                 InputOutput, connection.visual(),
                                 CWEventMask | CWBackPixmap | CWColormap | CWBitGravity, &attributes));

    Atom protocols[] = {atoms().WM_DELETE_WINDOW};
    XSetWMProtocols(display(), id(), protocols, 1);
    SetCardinals(display(), id(), atoms()._NET_WM_PID, {static_cast<long>(getpid())});
    // _NET_WM_PID is only meaningful with the machine it belongs to.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        XTextProperty machine{reinterpret_cast<unsigned char*>(host), XA_STRING, 8, std::strlen(host)};
        XSetWMClientMachine(display(), id(), &machine);
    }
    // The program's name and class, as X programs give them: its file name, and the same with
    // a capital first letter.
    std::string name = linux_ws::ProgramName();
    std::string programClass = name;
    if (!programClass.empty())
        programClass[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    XClassHint classHint{name.data(), programClass.data()};
    XSetClassHint(display(), id(), &classHint);
}

Toplevel::~Toplevel() {
    if (destroyedByOthers_) window_.Release();
    window_.Reset();
    XFlush(display());
}

void Toplevel::PutCaption(const std::string& shown) {
    SetUtf8(display(), id(), atoms()._NET_WM_NAME, atoms().UTF8_STRING, shown);
    SetUtf8(display(), id(), XA_WM_NAME, atoms().UTF8_STRING, shown);
}

// _NET_WM_ICON: width, height, then the pixels as ARGB, top row first.
void Toplevel::SetIcon(const ws::Image& icon) {
    std::vector<long> data{icon.width, icon.height};
    data.insert(data.end(), icon.argb.begin(), icon.argb.end());
    SetCardinals(display(), id(), atoms()._NET_WM_ICON, data);
}

// A compositor reads the opacity as a fraction of 0xFFFFFFFF; no property means opaque.
void Toplevel::SetOpacity(std::uint8_t alpha) {
    opacity_ = alpha;
    if (alpha == 255)
        XDeleteProperty(display(), id(), atoms()._NET_WM_WINDOW_OPACITY);
    else
        SetCardinals(display(), id(), atoms()._NET_WM_WINDOW_OPACITY,
                     {static_cast<long>(alpha * 0x01010101UL)});
}

// GNOME's compositor under Wayland takes no notice of the opacity a window has when it maps,
// only of a change once it shows the window's picture, which it does some time after the first
// paint; no event tells when.
void Toplevel::ReassertOpacity() {
    if (opacity_ != 255) SetOpacity(opacity_);
}

void Toplevel::HandleEvent(const XEvent& event) {
    switch (event.type) {
        case PropertyNotify:
            // WM_STATE is read when it changes; a change of _NET_WM_STATE (the program's own
            // included) matters only to an iconic window, whose hidden mark may come later.
            if (event.xproperty.atom == atoms().WM_STATE) {
                const std::vector<long> state =
                    GetCardinals(display(), id(), atoms().WM_STATE, atoms().WM_STATE);
                wmState_ = state.empty() ? WithdrawnState : state.front();
                OnWmStateChanged();
            } else if (event.xproperty.atom == atoms()._NET_WM_STATE && wmState_ == IconicState) {
                OnWmStateChanged();
            }
            break;
        case MapNotify:
            mapped_ = true;
            break;
        case UnmapNotify:
            mapped_ = false;
            break;
        case DestroyNotify:
            // Someone else destroyed the window (xkill-like tools do): it cannot be shown again.
            if (event.xdestroywindow.window != id()) break;
            destroyedByOthers_ = true;
            mapped_ = false;
            events_.OnCloseRequest();
            break;
        case ClientMessage:
            if (event.xclient.message_type == atoms().WM_PROTOCOLS &&
                static_cast<Atom>(event.xclient.data.l[0]) == atoms().WM_DELETE_WINDOW)
                events_.OnCloseRequest();
            break;
    }
}

void Toplevel::OnWmStateChanged() {
    if (withdrawn_ || wmState_ == WithdrawnState) return;
    const bool iconic = wmState_ == IconicState;
    // Iconic but not (yet) marked hidden tells nothing: the mark may follow a moment later.
    if ((iconic && !Minimized()) || iconic == iconicAsked_) return;
    iconicAsked_ = iconic;
    if (iconic)
        events_.OnMinimize();
    else
        events_.OnRestore();
}

// A window manager also keeps a window iconic for reasons of its own: GNOME's while it makes the
// window's frame (the first framed window of a session waits for its frame-drawing process to
// start). Where the manager marks what it minimized as hidden, only that is taken as a minimize.
bool Toplevel::Minimized() const {
    if (!connection_.WindowManagerSupports(atoms()._NET_WM_STATE_HIDDEN)) return true;
    const std::vector<Atom> states = GetAtoms(display(), id(), atoms()._NET_WM_STATE);
    return std::find(states.begin(), states.end(), atoms()._NET_WM_STATE_HIDDEN) != states.end();
}

// Through the window manager where one runs; its focus-stealing prevention weighs the request's
// time, so the latest the program has seen goes with it. Without one, nobody else would.
void Toplevel::Activate() {
    constexpr long kSourceApplication = 1;
    if (connection_.HasEwmhWindowManager())
        SendToWindowManager(display(), connection_.root(), id(), atoms()._NET_ACTIVE_WINDOW,
                            {kSourceApplication, static_cast<long>(connection_.lastEventTime()), 0, 0, 0});
    else
        XSetInputFocus(display(), id(), RevertToParent, CurrentTime);
}

void Toplevel::SetWindowType(Atom type) { SetAtoms(display(), id(), atoms()._NET_WM_WINDOW_TYPE, {type}); }

void Toplevel::SetStateAtoms(const std::vector<Atom>& states) {
    states_ = states;
    SetAtoms(display(), id(), atoms()._NET_WM_STATE, states);
}

// The Motif hints are what window managers read for a frame-less window, and for which of a
// frame's buttons and functions a window has.
void Toplevel::SetFrame(Frame frame) {
    constexpr long kFunctionsFlag = 1L << 0, kDecorationsFlag = 1L << 1;
    constexpr long kMove = 1L << 2, kClose = 1L << 5;
    constexpr long kBorder = 1L << 1, kTitle = 1L << 3, kMenu = 1L << 4;
    const std::vector<long> hints = frame == Frame::Bare
                                        ? std::vector<long>{kDecorationsFlag, 0, 0, 0, 0}
                                        : std::vector<long>{kFunctionsFlag | kDecorationsFlag, kMove | kClose,
                                                            kBorder | kTitle | kMenu, 0, 0};
    XChangeProperty(display(), id(), atoms()._MOTIF_WM_HINTS, atoms()._MOTIF_WM_HINTS, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints.data()), static_cast<int>(hints.size()));
}

void Toplevel::SetTransientFor(::Window owner) { XSetTransientForHint(display(), id(), owner); }

void Toplevel::SetGroup(::Window leader) {
    group_ = leader;
    SetHints(false);
}

void Toplevel::SetHints(bool iconic) {
    XWMHints hints{};
    hints.flags = InputHint | StateHint | WindowGroupHint;
    hints.input = True;
    hints.initial_state = iconic ? IconicState : NormalState;
    hints.window_group = group_;
    XSetWMHints(display(), id(), &hints);
}

// A window manager removes _NET_WM_STATE from a window withdrawn, so it is set again.
void Toplevel::Map() {
    if (withdrawn_) {
        SetHints(false);
        SetAtoms(display(), id(), atoms()._NET_WM_STATE, states_);
    }
    withdrawn_ = false;
    iconicAsked_ = false;
    AwaitPaint();
    XMapWindow(display(), id());  // also takes an iconic window back
}

void Toplevel::Iconify() {
    iconicAsked_ = true;
    if (!withdrawn_) {
        XIconifyWindow(display(), id(), connection_.screen());
        return;
    }
    SetHints(true);
    withdrawn_ = false;
    XMapWindow(display(), id());
}

void Toplevel::Withdraw() {
    withdrawn_ = true;
    XWithdrawWindow(display(), id(), connection_.screen());
}

void Toplevel::SetSizeHints(const ws::Rect& bounds, bool fixedSize, int gravity) {
    XSizeHints hints{};
    hints.flags = PPosition | PSize | USPosition | PWinGravity;
    hints.win_gravity = gravity;
    hints.x = bounds.left;
    hints.y = bounds.top;
    hints.width = bounds.width;
    hints.height = bounds.height;
    if (fixedSize) {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = bounds.width;
        hints.min_height = hints.max_height = bounds.height;
    }
    XSetWMNormalHints(display(), id(), &hints);
}

}  // namespace x11
