#include "vcl/ws/x11/connection.h"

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

// NOTE: a request about a window the user or the window manager has just destroyed fails
// with BadWindow; the default handler would end the program for it. Such races are harmless.
int IgnoreProtocolError(Display*, XErrorEvent*) { return 0; }

}  // namespace

Connection::Connection() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') throw std::runtime_error("DISPLAY is not set");
    display_.reset(XOpenDisplay(name));
    if (!display_) throw std::runtime_error("cannot open display \"" + std::string(name) + "\"");
    XSetErrorHandler(IgnoreProtocolError);
    XrmInitialize();
    atoms_ = std::make_unique<Atoms>(display());
}

Connection::~Connection() = default;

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

bool Connection::HasEwmhWindowManager() const {
    const auto check = GetWindowProperty(display(), root(), atoms()._NET_SUPPORTING_WM_CHECK);
    if (!check) return false;
    // A stale property from a window manager that has gone points to a window that no longer
    // names itself.
    const auto self = GetWindowProperty(display(), *check, atoms()._NET_SUPPORTING_WM_CHECK);
    return self && *self == *check;
}

bool Connection::WindowManagerSupports(Atom hint) const {
    if (!HasEwmhWindowManager()) return false;
    const std::vector<Atom> supported = GetAtoms(display(), root(), atoms()._NET_SUPPORTED);
    return std::find(supported.begin(), supported.end(), hint) != supported.end();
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
