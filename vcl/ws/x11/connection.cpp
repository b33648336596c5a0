#include "vcl/ws/x11/connection.h"

#include <X11/Xproto.h>
#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "vcl/ws/x11/properties.h"

namespace x11 {

namespace {

// Xlib reports errors to one handler for the whole process; the program has one connection.
Connection* current = nullptr;

// Xlib would print a line and end the program with status 1.
int QuietIoError(Display*) { return 0; }

}  // namespace

// NOTE: a request about a window another client has just destroyed (a clipboard requestor, a
// window manager's frame, ours destroyed by xkill-like tools) fails with BadWindow, and one for
// the keyboard with BadMatch when its window is unmapped meanwhile: such races are nobody's
// fault. Any other error is a fault of the program's own requests.
int Connection::OnProtocolError(Display* display, XErrorEvent* error) {
    if (current == nullptr || error->error_code == BadWindow ||
        (error->error_code == BadMatch && error->request_code == X_SetInputFocus) || !current->error_.empty())
        return 0;
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    char request[256] = {};
    const std::string code = std::to_string(error->request_code);
    XGetErrorDatabaseText(display, "XRequest", code.c_str(), code.c_str(), request, sizeof request);
    current->error_ = std::string("X protocol error: ") + text + " in request " + request;
    return 0;
}

void Connection::OnConnectionLost(Display*, void* self) { static_cast<Connection*>(self)->lost_ = true; }

Connection::Connection() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') throw std::runtime_error("DISPLAY is not set");
    display_.reset(XOpenDisplay(name));
    if (!display_) throw std::runtime_error("cannot open display \"" + std::string(name) + "\"");
    current = this;
    XSetErrorHandler(OnProtocolError);
    XSetIOErrorHandler(QuietIoError);
    XSetIOErrorExitHandler(display(), OnConnectionLost, this);
    XrmInitialize();
    atoms_ = std::make_unique<Atoms>(display());
    // A window manager names itself and what it supports in the root's properties.
    XSelectInput(display(), root(), PropertyChangeMask);
}

Connection::~Connection() { current = nullptr; }

int Connection::PixelsPerInch() const {
    if (const char* resources = XResourceManagerString(display())) {
        XrmDatabase db = XrmGetStringDatabase(resources);
        char* type = nullptr;
        XrmValue value{};
        int dpi = 0;
        if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
            dpi = static_cast<int>(std::lround(std::strtod(value.addr, nullptr)));
        XrmDestroyDatabase(db);
        if (dpi > 0) return dpi;
    }
    const int mm = DisplayWidthMM(display(), screen());
    if (mm <= 0) return 96;
    return static_cast<int>(std::lround(DisplayWidth(display(), screen()) * 25.4 / mm));
}

// The manager's check window is watched for its end: a manager that ends leaves the root's
// property behind, pointing to a window that no longer names itself. (Selecting on a window
// already gone fails with BadWindow, a race that is nobody's error; the root keeps its mask.)
const Connection::WindowManager& Connection::windowManager() {
    if (windowManager_) return *windowManager_;
    windowManager_.emplace();
    const auto check = GetWindowProperty(display(), root(), atoms()._NET_SUPPORTING_WM_CHECK);
    if (!check) return *windowManager_;
    if (*check != root()) XSelectInput(display(), *check, StructureNotifyMask);
    const auto self = GetWindowProperty(display(), *check, atoms()._NET_SUPPORTING_WM_CHECK);
    if (!self || *self != *check) return *windowManager_;
    windowManager_->check = *check;
    windowManager_->supported = GetAtoms(display(), root(), atoms()._NET_SUPPORTED);
    return *windowManager_;
}

bool Connection::HasEwmhWindowManager() { return windowManager().check != None; }

bool Connection::WindowManagerSupports(Atom hint) {
    const std::vector<Atom>& supported = windowManager().supported;
    return std::find(supported.begin(), supported.end(), hint) != supported.end();
}

void Connection::HandleEvent(const XEvent& event) {
    if (!windowManager_) return;
    const bool named = event.type == PropertyNotify && event.xproperty.window == root() &&
                       (event.xproperty.atom == atoms()._NET_SUPPORTING_WM_CHECK ||
                        event.xproperty.atom == atoms()._NET_SUPPORTED);
    const bool gone = event.type == DestroyNotify && windowManager_->check != None &&
                      event.xdestroywindow.window == windowManager_->check;
    if (named || gone) windowManager_.reset();
}

std::vector<ws::Rect> Connection::Monitors(bool primaryFirst) const {
    std::vector<ws::Rect> monitors;
    int count = 0;
    if (XRRMonitorInfo* info = XRRGetMonitors(display(), root(), True, &count)) {
        for (int i = 0; i < count; ++i) {
            const ws::Rect r{info[i].x, info[i].y, info[i].width, info[i].height};
            if (primaryFirst && info[i].primary)
                monitors.insert(monitors.begin(), r);
            else
                monitors.push_back(r);
        }
        XRRFreeMonitors(info);
    }
    if (monitors.empty())
        monitors.push_back({0, 0, DisplayWidth(display(), screen()), DisplayHeight(display(), screen())});
    return monitors;
}

ws::Rect Connection::PrimaryMonitor() const { return Monitors(true).front(); }

ws::Rect Connection::MonitorAt(int x, int y) const {
    const std::vector<ws::Rect> monitors = Monitors(true);
    for (const ws::Rect& m : monitors)
        if (x >= m.left && x < m.Right() && y >= m.top && y < m.Bottom()) return m;
    return monitors.front();
}

}  // namespace x11
