// The texts of the startup notification protocol that a launched program sends, apart from X:
// the time of the launch that a launcher's id carries, and the message that ends the launch as
// the X messages carry it, in pieces of 20 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace x11 {

// The server time of the user's action that launched the program, which a launcher puts at the
// end of its id as "_TIME<decimal>"; nothing when the id has none, or 0 (a launch by no user
// action, which as a window's user time would ask not to focus it).
std::optional<std::uint32_t> LaunchTime(std::string_view id);

// "remove: ID=<id>", the id's spaces, double quotes and backslashes escaped with a backslash.
std::string RemoveMessage(std::string_view id);

// The message in the pieces client messages of format 8 carry: 20 bytes each, the message's
// end marked by a nul byte, the last piece padded with nul bytes.
using MessagePiece = std::array<char, 20>;
std::vector<MessagePiece> MessagePieces(std::string_view message);

}  // namespace x11
