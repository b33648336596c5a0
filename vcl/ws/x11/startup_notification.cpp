/*
 * Holds the launch id from the environment until the launch ends: Tag writes it on windows,
 * Complete broadcasts the removal and drops it. Without an id both do nothing, so windows have to
 * be tagged before Complete is called.
 */
#include "vcl/ws/x11/startup_notification.h"

#include <cstring>

#include "vcl/ws/linux/launch_id.h"
#include "vcl/ws/x11/properties.h"
#include "vcl/ws/x11/startup_message.h"
#include "vcl/ws/x11/x_handles.h"

namespace x11 {

StartupNotification::StartupNotification(Connection& connection)
    : connection_(connection), id_(linux_ws::TakeLaunchId("DESKTOP_STARTUP_ID")) {}

void StartupNotification::Tag(::Window window) {
    if (!id_) return;
    const Atoms& atoms = connection_.atoms();
    SetUtf8(connection_.display(), window, atoms._NET_STARTUP_ID, atoms.UTF8_STRING, *id_);
    // An id without a usable time still marks the window, but leaves its user time unset.
    if (const std::optional<std::uint32_t> time = LaunchTime(*id_))
        SetCardinals(connection_.display(), window, atoms._NET_WM_USER_TIME, {static_cast<long>(*time)});
}

void StartupNotification::Complete() {
    if (!id_) return;
    Broadcast(RemoveMessage(*id_));
    id_.reset();
}

// Those who listen select PropertyChangeMask on the root window; the messages go with that mask.
void StartupNotification::Broadcast(const std::string& message) {
    Display* display = connection_.display();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    // This window is never mapped; its id marks the pieces as one message, so it has to live until
    // the last is sent.
    const WindowHandle sender(
        display, XCreateWindow(display, connection_.root(), -100, -100, 1, 1, 0, CopyFromParent, InputOnly,
                               CopyFromParent, CWOverrideRedirect, &attributes));
    const Atoms& atoms = connection_.atoms();
    // Only the first piece carries the BEGIN type, by which a receiver tells a new message from a
    // continuation.
    Atom type = atoms._NET_STARTUP_INFO_BEGIN;
    for (const MessagePiece& piece : MessagePieces(message)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = sender.get();
        event.xclient.message_type = type;
        event.xclient.format = 8;
        std::memcpy(event.xclient.data.b, piece.data(), piece.size());
        XSendEvent(display, connection_.root(), False, PropertyChangeMask, &event);
        type = atoms._NET_STARTUP_INFO;
    }
    // Sends the queued events now instead of at the next call that happens to flush.
    XFlush(display);
}

}  // namespace x11
