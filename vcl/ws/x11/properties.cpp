/*
 * Wraps Xlib's property calls and the client message to the window manager in vectors and strings.
 * The writers replace a property's whole value. The readers go through GetCardinals, which checks
 * the format and frees Xlib's memory, so a missing property comes back as an empty vector or
 * nullopt.
 */
#include "vcl/ws/x11/properties.h"

namespace x11 {

// Atom is an unsigned long, so the vector already has the layout Xlib expects for format 32.
void SetAtoms(Display* display, ::Window window, Atom property, const std::vector<Atom>& atoms) {
    XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

void SetCardinals(Display* display, ::Window window, Atom property, const std::vector<long>& values) {
    XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

// Format 8 counts bytes, not characters, and the terminating nul is not stored.
void SetUtf8(Display* display, ::Window window, Atom property, Atom utf8, const std::string& text) {
    XChangeProperty(display, window, property, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

std::vector<long> GetCardinals(Display* display, ::Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // The length counts 32-bit units, so at most 1024 items are read. A missing property gives
    // format 0, one of another type gives no items; both end as an empty vector.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count,
                           &remaining, &data) == Success &&
        format == 32 && data != nullptr) {
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

std::vector<Atom> GetAtoms(Display* display, ::Window window, Atom property) {
    const std::vector<long> values = GetCardinals(display, window, property, XA_ATOM);
    return {values.begin(), values.end()};
}

std::optional<::Window> GetWindowProperty(Display* display, ::Window window, Atom property) {
    const std::vector<long> values = GetCardinals(display, window, property, XA_WINDOW);
    if (values.empty()) return std::nullopt;
    return static_cast<::Window>(values.front());
}

void SendToWindowManager(Display* display, ::Window root, ::Window window, Atom type,
                         const std::array<long, 5>& data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[static_cast<std::size_t>(i)];
    // The redirect mask takes the event to the window manager, as one client at a time can select
    // it on the root. The event may wait in Xlib's output buffer until a flush.
    XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
}

}  // namespace x11
