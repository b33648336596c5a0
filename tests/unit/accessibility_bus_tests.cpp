// Whether the accessibility bus runs, asked of a scripted session bus: its answer is read
// within bounds and a deadline, whatever the other end sends.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "vcl/ws/linux/accessibility_bus.h"

namespace {

void Put32(std::string& m, std::uint32_t v) {
    while (m.size() % 4 != 0) m.push_back('\0');
    for (int i = 0; i < 4; ++i) m.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A little-endian message of the given type answering the call of the given serial (0: none),
// with a body that is one boolean, or none.
std::string Message(char type, std::uint32_t replySerial, int boolean = -1) {
    std::string fields;
    if (replySerial != 0) {
        fields += std::string{'\5', '\1', 'u', '\0'};
        Put32(fields, replySerial);
    }
    while (fields.size() % 8 != 0) fields.push_back('\0');  // the next field's alignment
    fields += std::string{'\x08', '\1', 'g', '\0', '\1', 'b', '\0'};
    std::string m{'l', type, '\0', '\1'};
    Put32(m, boolean < 0 ? 0 : 4);
    Put32(m, 7);
    Put32(m, static_cast<std::uint32_t>(fields.size()));
    m += fields;
    while (m.size() % 8 != 0) m.push_back('\0');
    if (boolean >= 0) Put32(m, static_cast<std::uint32_t>(boolean));
    return m;
}

// The bus's side: reads the authentication's first line, says OK, then sends `then`.
bool Ask(const std::string& then, bool authenticates = true) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return false;
    std::thread bus([&] {
        std::string line;
        char c = 0;
        while (read(ends[1], &c, 1) == 1 && c != '\n') line.push_back(c);
        if (authenticates) (void)!write(ends[1], "OK 0123456789abcdef\r\n", 21);
        if (!then.empty()) (void)!write(ends[1], then.data(), then.size());
    });
    const bool owned = linux_ws::BusNameHasOwner(ends[0], 1000, "org.a11y.Bus", 300);
    bus.join();
    close(ends[0]);
    close(ends[1]);
    return owned;
}

TEST(AccessibilityBus, TheAnswerToTheQuestionCounts) {
    const std::string hello = Message('\2', 1);
    const std::string signal = Message('\4', 0);
    const struct {
        const char* what;
        std::string sent;
        bool owned;
    } cases[] = {
        {"owned", hello + signal + Message('\2', 2, 1), true},
        {"not owned", hello + Message('\2', 2, 0), false},
        {"an error instead", hello + Message('\3', 2), false},
        {"a reply without its boolean", hello + Message('\2', 2), false},
        {"only the Hello's answer", hello, false},
        {"a message longer than any answer",
         std::string{'l', '\2', '\0', '\1', '\0', '\0', '\0', '\x40', '\1', '\0', '\0', '\0', '\0', '\0',
                     '\0', '\0'},
         false},
        {"not D-Bus", std::string(64, 'x'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Ask(c.sent), c.owned) << c.what;
}

TEST(AccessibilityBus, ABusThatDoesNotAnswerIsNoneWithinTheDeadline) {
    for (const bool authenticates : {false, true}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Ask("", authenticates));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::milliseconds(1000)) << (authenticates ? "after OK" : "before OK");
    }
}

}  // namespace
