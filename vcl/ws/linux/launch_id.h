// What a launcher (a desktop's menu, its app grid, gtk-launch) hands the program it starts, so
// that the window system can tie the program's first window to the launch: the launcher's busy
// feedback ends when the window is up, and a window manager that keeps new windows from taking
// the keyboard lets this one have it. DESKTOP_STARTUP_ID on X11, XDG_ACTIVATION_TOKEN on Wayland.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace linux_ws {

// Launchers make ids of some tens of bytes; anything past this is not one, and a Wayland
// request of more than 4 KiB would cost the connection.
inline constexpr std::size_t kLongestLaunchId = 1024;

// Whether the text can be a launcher's id: not empty, at most kLongestLaunchId bytes of
// well-formed UTF-8, without control characters.
bool IsLaunchId(std::string_view text);

// The variable's value when it is a launcher's id, else nothing. The variable is removed from
// the environment either way, so that no program started later takes the launch for its own.
std::optional<std::string> TakeLaunchId(const char* variable);

}  // namespace linux_ws
