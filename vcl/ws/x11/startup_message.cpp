/*
 * Reads the launch time out of a startup id and builds the closing message as plain text and
 * bytes, with no X calls.
 */
#include "vcl/ws/x11/startup_message.h"

#include <algorithm>
#include <limits>

namespace x11 {

std::optional<std::uint32_t> LaunchTime(std::string_view id) {
    constexpr std::string_view kMark = "_TIME";
    // The last mark counts, so "a_TIME5_TIME42" gives 42.
    const std::size_t at = id.rfind(kMark);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view digits = id.substr(at + kMark.size());
    // Ten digits are enough for the largest 32-bit value, 4294967295, and cannot overflow the
    // 64-bit sum; 9999999999 passes here and fails the range test below.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    std::uint64_t time = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        time = time * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (time == 0 || time > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(time);
}

std::string RemoveMessage(std::string_view id) {
    std::string message = "remove: ID=";
    for (const char c : id) {
        if (c == ' ' || c == '"' || c == '\\') message += '\\';
        message += c;
    }
    return message;
}

// A message of 45 bytes makes three pieces, the last with 5 bytes and 15 nuls; one of 20 makes
// two, the second all nul.
std::vector<MessagePiece> MessagePieces(std::string_view message) {
    std::vector<MessagePiece> pieces;
    // The nul byte that ends the message is part of it.
    for (std::size_t at = 0; at <= message.size(); at += MessagePiece{}.size()) {
        MessagePiece piece{};
        const std::size_t count = std::min(piece.size(), message.size() - at);
        std::copy_n(message.begin() + static_cast<std::ptrdiff_t>(at), count, piece.begin());
        pieces.push_back(piece);
    }
    return pieces;
}

}  // namespace x11
