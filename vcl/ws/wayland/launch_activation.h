// The launch's activation token (xdg-activation), when the program was started with
// XDG_ACTIVATION_TOKEN: handed back to the compositor with the first window the program shows
// once the compositor has its first picture, since compositors act on a mapped surface only. A
// compositor that keeps new windows from taking the keyboard then lets this one have it, and
// the launcher's busy feedback ends. The global is bound only when there is a token.
#pragma once

#include <optional>
#include <string>

#include "vcl/ws/wayland/connection.h"

namespace wayland {

class LaunchActivation {
public:
    // Takes the token from the environment.
    explicit LaunchActivation(Connection& connection);

    bool pending() const { return token_.has_value(); }
    // Asks the compositor to activate the surface with the token; only the first call does.
    void Activate(wl_surface* surface);

private:
    Connection& connection_;
    std::optional<std::string> token_;
};

}  // namespace wayland
