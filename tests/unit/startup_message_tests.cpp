// The startup notification texts the X11 backend sends: the launch's time read from the id, and
// the remove message as a listener reads it back from the client messages' bytes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "vcl/ws/x11/startup_message.h"

namespace {

TEST(StartupMessage, LaunchTimeIsTheNumberAfterTheLastTimeMark) {
    const struct {
        const char* id;
        std::optional<std::uint32_t> time;
    } cases[] = {
        {"host;1702900000;123456;4321_TIME58021344", 58021344},
        {"a_TIME5_TIME7", 7},
        {"_TIME4294967295", 4294967295u},
        {"_TIME4294967296", std::nullopt},  // past 32 bits
        {"_TIME99999999999999999999", std::nullopt},
        {"_TIME0", std::nullopt},  // no user action: must not ask to leave the window unfocused
        {"_TIME", std::nullopt},
        {"_TIME12x", std::nullopt},
        {"_TIME-5", std::nullopt},
        {"_TIME+5", std::nullopt},
        {"kiken-launch", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(x11::LaunchTime(c.id), c.time);
    }
}

// What a listener makes of the bytes: the message up to the first nul byte, and the ID's value
// with a backslash taking the next byte as it is and double quotes grouping (a space ends it).
std::string Received(const std::vector<x11::MessagePiece>& pieces) {
    std::string bytes;
    for (const x11::MessagePiece& piece : pieces) bytes.append(piece.data(), piece.size());
    return bytes.substr(0, bytes.find('\0'));
}

std::string IdOf(const std::string& message) {
    const std::string prefix = "remove: ID=";
    if (message.compare(0, prefix.size(), prefix) != 0) return "(not a remove message)";
    std::string id;
    bool quoted = false;
    for (std::size_t i = prefix.size(); i < message.size(); ++i) {
        const char c = message[i];
        if (c == '\\' && i + 1 < message.size())
            id += message[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ' ' && !quoted)
            break;
        else
            id += c;
    }
    return id;
}

TEST(StartupMessage, RemoveMessageCarriesTheIdWhole) {
    const std::string ids[] = {
        "kiken_TIME1", "with space_TIME2",         "\"quoted\"",          "back\\slash\\",
        "\\\" \\\"",   "\xE5\x8D\xB1\xE9\x99\xBA", std::string(200, 'x'),
    };
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        const std::string message = x11::RemoveMessage(id);
        EXPECT_EQ(IdOf(Received(x11::MessagePieces(message))), id);
    }
    EXPECT_EQ(x11::RemoveMessage("a b\"c\\"), "remove: ID=a\\ b\\\"c\\\\");
}

TEST(StartupMessage, PiecesEndWithTheNulByteAndNoneMore) {
    for (const std::size_t length : {0u, 1u, 19u, 20u, 21u, 39u, 40u, 41u}) {
        SCOPED_TRACE(length);
        const std::string message(length, 'm');
        const std::vector<x11::MessagePiece> pieces = x11::MessagePieces(message);
        EXPECT_EQ(pieces.size(), length / 20 + 1);
        std::string bytes;
        for (const x11::MessagePiece& piece : pieces) bytes.append(piece.data(), piece.size());
        EXPECT_EQ(bytes, message + std::string(pieces.size() * 20 - length, '\0'));
    }
}

}  // namespace
