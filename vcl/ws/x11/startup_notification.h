// The launch as the startup notification protocol has it, when the program was started with
// DESKTOP_STARTUP_ID. The id goes on the windows that show first, before they are mapped
// (_NET_STARTUP_ID), so that the window manager ties them to the launch, with the launch's time
// as their user time (_NET_WM_USER_TIME), which its focus-stealing prevention weighs; once the
// first of the program's windows that people see is mapped, a "remove" message to the root window
// tells the launcher and the window manager that the launch is over, which ends the busy feedback.
#pragma once

#include "vcl/ws/x11/xlib.h"

#include <optional>
#include <string>

#include "vcl/ws/x11/connection.h"

namespace x11 {

class StartupNotification {
public:
    // Takes the id from the environment.
    explicit StartupNotification(Connection& connection);

    // Marks a window not yet mapped as the launch's.
    void Tag(::Window window);
    // Ends the launch; only the first call sends anything.
    void Complete();
    bool pending() const { return id_.has_value(); }

private:
    // An X message: client messages of format 8 to the root window, named by a window of their own.
    void Broadcast(const std::string& message);

    Connection& connection_;
    std::optional<std::string> id_;
};

}  // namespace x11
