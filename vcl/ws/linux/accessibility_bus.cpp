/*
 * Speaks just enough of the D-Bus wire protocol over a Unix socket to put one question to the
 * session bus, without a D-Bus library. AccessibilityBusThere settles the cheap cases first; then
 * SessionBusSocket finds the address and BusNameHasOwner holds the conversation: authenticate,
 * send two messages built by Call, and take messages through ReadMessage until the second call is
 * answered. One Deadline covers the reads and writes of that conversation, so a slow step leaves
 * less time for the later ones. A failure on the way, such as a missing address or a malformed
 * message, ends as false.
 */
#include "vcl/ws/linux/accessibility_bus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace linux_ws {

namespace {

using Clock = std::chrono::steady_clock;

// A bus that does not answer at once is taken as none: start-up does not wait on it.
constexpr int kAnswerWithinMs = 500;
// Larger answers than the two asked for are not read.
constexpr std::uint32_t kLargestMessage = 4096;

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// --- the socket, read and written within the deadline

class Deadline {
public:
    // The end is fixed here on the steady clock, so a change of the system time neither stretches
    // nor cuts it.
    explicit Deadline(int ms) : end_(Clock::now() + std::chrono::milliseconds(ms)) {}
    int Left() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
        // Not below 0, because poll takes a negative timeout as waiting for ever.
        return left > 0 ? static_cast<int>(left) : 0;
    }

private:
    Clock::time_point end_;
};

// A timeout, a failed poll, or an error or hang-up without the wanted event gives false. A hang-up
// with bytes still to read gives true, so a last answer is not lost.
bool Wait(int fd, short events, const Deadline& deadline) {
    pollfd p{fd, events, 0};
    return poll(&p, 1, deadline.Left()) == 1 && (p.revents & events) != 0;
}

bool WriteAll(int fd, const std::string& bytes, const Deadline& deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (!Wait(fd, POLLOUT, deadline)) return false;
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE, which would end
        // the program. MSG_DONTWAIT leaves the waiting to Wait, where the deadline counts.
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Appends to what is there, so ReadMessage can put the rest of a message behind its first 16
// bytes. After false, the string already has its full new size, with zero bytes where nothing
// arrived.
bool ReadExactly(int fd, std::string& into, std::size_t count, const Deadline& deadline) {
    const std::size_t start = into.size();
    into.resize(start + count);
    std::size_t done = 0;
    while (done < count) {
        if (!Wait(fd, POLLIN, deadline)) return false;
        const ssize_t n = recv(fd, into.data() + start + done, count - done, MSG_DONTWAIT);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// One line of the authentication, up to its CR LF.
bool ReadLine(int fd, std::string& line, const Deadline& deadline) {
    line.clear();
    // Read byte by byte, as bytes taken beyond the CR LF would be missing from the messages that
    // follow. The limit ends a line that never does.
    while (line.size() < 512) {
        if (!ReadExactly(fd, line, 1, deadline)) return false;
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return true;
    }
    return false;
}

// --- the two method calls and their answers (little-endian messages)

void Align(std::string& m, std::size_t to) {
    while (m.size() % to != 0) m.push_back('\0');
}

// Padding is counted from the start of m. That also holds for pieces built apart, because Call
// joins them at multiples of 8: the fields at 16, the body after its own Align.
void PutUint32(std::string& m, std::uint32_t v) {
    Align(m, 4);
    for (int i = 0; i < 4; ++i) m.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutString(std::string& m, const std::string& s) {
    PutUint32(m, static_cast<std::uint32_t>(s.size()));
    m += s;
    m.push_back('\0');
}

// From a multiple of 8, the code and the signature take four bytes, so a string's length word
// follows without padding. A signature value ('g') has a one-byte length instead.
void PutField(std::string& m, char code, char type, const std::string& value) {
    Align(m, 8);
    m.push_back(code);
    m += std::string{'\1', type, '\0'};  // the variant's signature
    if (type == 'g') {
        m.push_back(static_cast<char>(value.size()));
        m += value;
        m.push_back('\0');
    } else {
        PutString(m, value);
    }
}

// A call of a method of the bus itself, with at most one string argument.
std::string Call(std::uint32_t serial, const std::string& member, const std::string* argument) {
    std::string body;
    if (argument != nullptr) PutString(body, *argument);
    std::string m = {'l', '\1', '\0', '\1'};
    PutUint32(m, static_cast<std::uint32_t>(body.size()));
    PutUint32(m, serial);
    std::string fields;
    PutField(fields, '\1', 'o', "/org/freedesktop/DBus");
    PutField(fields, '\2', 's', "org.freedesktop.DBus");
    PutField(fields, '\3', 's', member);
    PutField(fields, '\6', 's', "org.freedesktop.DBus");
    if (argument != nullptr) PutField(fields, '\x08', 'g', "s");
    // The length leaves out the padding after the last field. For Hello the fields end at 30, 61,
    // 78 and 109, each next one starting at a multiple of 8, so 109 is written and the header is
    // padded from 125 to 128.
    PutUint32(m, static_cast<std::uint32_t>(fields.size()));
    m += fields;
    Align(m, 8);
    return m + body;
}

// The caller makes sure that four bytes exist at this place.
std::uint32_t GetUint32(const std::string& m, std::size_t at, bool little) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(m[at + static_cast<std::size_t>(little ? i : 3 - i)]);
        v |= static_cast<std::uint32_t>(byte) << (8 * i);
    }
    return v;
}

struct Answer {
    bool isReply = false;  // a method return (else an error, or a message of no interest)
    bool isError = false;
    // Stays 0 for a message that answers no call; the calls sent here are numbered from 1.
    std::uint32_t replySerial = 0;
    std::string body;
    bool little = true;
};

// Reads one message; false when it cannot be read whole within the deadline and the bounds.
bool ReadMessage(int fd, Answer& answer, const Deadline& deadline) {
    std::string m;
    if (!ReadExactly(fd, m, 16, deadline)) return false;
    if (m[0] != 'l' && m[0] != 'B') return false;
    answer.little = m[0] == 'l';
    const std::uint32_t bodyLength = GetUint32(m, 4, answer.little);
    const std::uint32_t fieldsLength = GetUint32(m, 12, answer.little);
    // Checked before the lengths are added up or memory is taken for them.
    if (bodyLength > kLargestMessage || fieldsLength > kLargestMessage) return false;
    // The header is padded to a multiple of 8 before the body: 109 bytes of fields end at 125, so
    // the body starts at 128.
    const std::size_t headerEnd = (16 + fieldsLength + 7) / 8 * 8;
    if (!ReadExactly(fd, m, headerEnd - 16 + bodyLength, deadline)) return false;
    answer.isReply = m[1] == 2;
    answer.isError = m[1] == 3;
    answer.replySerial = 0;
    // The fields: code, signature, value; only REPLY_SERIAL (5, a uint32) is wanted.
    std::size_t at = 16;
    while (at + 4 <= 16 + fieldsLength) {
        const char code = m[at];
        const auto signatureLength = static_cast<unsigned char>(m[at + 1]);
        // For a REPLY_SERIAL at 16, the code, the signature length, "u" and its zero byte fill 16
        // to 19; the value is read at 20 and the next field starts at 24.
        std::size_t value = at + 2 + signatureLength + 1;
        if (value > 16 + fieldsLength) return false;
        const std::string signature = m.substr(at + 2, signatureLength);
        if (signature == "u" || signature == "i") {
            value = (value + 3) / 4 * 4;
            if (value + 4 > 16 + fieldsLength) return false;
            if (code == 5) answer.replySerial = GetUint32(m, value, answer.little);
            value += 4;
        } else if (signature == "s" || signature == "o") {
            value = (value + 3) / 4 * 4;
            if (value + 4 > 16 + fieldsLength) return false;
            value += 4 + GetUint32(m, value, answer.little) + 1;
        } else if (signature == "g") {
            if (value >= 16 + fieldsLength) return false;
            value += 1 + static_cast<unsigned char>(m[value]) + 1;
        } else {
            return false;  // no other field type is defined
        }
        at = (value + 7) / 8 * 8;
    }
    answer.body = m.substr(headerEnd);
    return true;
}

// Two digits for each character, so user 1000 is sent as 31303030: the decimal text in hex, not
// the number.
std::string HexDigits(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : s) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

// The session bus's socket address: the environment's, or the user's bus socket where systemd
// runs one. Only Unix sockets (a path, or an abstract name) are asked.
bool SessionBusSocket(sockaddr_un& address, socklen_t& length) {
    std::string where;
    bool abstract = false;
    if (Set("DBUS_SESSION_BUS_ADDRESS")) {
        const std::string all = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        // Takes the first entry that gives a socket. In "tcp:host=a;unix:path=/tmp/b,guid=c" the
        // first is passed over and the second gives "/tmp/b". A list without one leaves the name
        // empty, and XDG_RUNTIME_DIR is not tried then.
        for (std::size_t start = 0; start <= all.size() && where.empty();) {
            std::size_t end = all.find(';', start);
            if (end == std::string::npos) end = all.size();
            const std::string one = all.substr(start, end - start);
            start = end + 1;
            if (one.rfind("unix:", 0) != 0) continue;
            for (const char* key : {"path=", "abstract="}) {
                const std::size_t at = one.find(key);
                // A key counts only at the start of a pair, not as the tail of a longer key. The
                // index before it exists, since the entry begins with "unix:".
                if (at == std::string::npos || (one[at - 1] != ':' && one[at - 1] != ',')) continue;
                const std::size_t from = at + std::strlen(key);
                where = one.substr(from, one.find(',', from) - from);
                abstract = key[0] == 'a';
                break;
            }
        }
    } else if (Set("XDG_RUNTIME_DIR")) {
        where = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
        struct stat info {};
        if (stat(where.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
    }
    // Escaped bytes (%xx) are left to libraries that need them: such a path is not asked.
    if (where.empty() || where.find('%') != std::string::npos || where.size() + 1 > sizeof address.sun_path)
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    // An abstract name is marked by a leading zero byte, and its length must be exact because each
    // byte counts as part of the name. A path is ended by the zeroed rest of the address.
    std::memcpy(address.sun_path + (abstract ? 1 : 0), where.data(), where.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + where.size() + (abstract ? 1 : 0));
    return true;
}

}  // namespace

bool BusNameHasOwner(int fd, unsigned uid, const std::string& name, int timeoutMs) {
    const Deadline deadline(timeoutMs);
    std::string line;
    // The protocol wants one zero byte before the first command, and BEGIN only after the OK.
    if (!WriteAll(fd, std::string(1, '\0') + "AUTH EXTERNAL " + HexDigits(std::to_string(uid)) + "\r\n",
                  deadline) ||
        !ReadLine(fd, line, deadline) || line.rfind("OK ", 0) != 0)
        return false;
    // A bus answers nothing before the Hello.
    if (!WriteAll(fd, "BEGIN\r\n" + Call(1, "Hello", nullptr) + Call(2, "NameHasOwner", &name), deadline))
        return false;
    for (;;) {
        Answer answer;
        if (!ReadMessage(fd, answer, deadline)) return false;
        // Messages come in the bus's order, so those not answering call 2 are passed over until
        // the deadline ends the loop.
        if (answer.replySerial != 2) continue;  // the Hello's answer, or a signal
        if (!answer.isReply || answer.body.size() < 4) return false;
        // A D-Bus boolean travels as a uint32, 1 for true.
        return GetUint32(answer.body, 0, answer.little) == 1;
    }
}

bool AccessibilityBusThere(bool busOnDisplay) {
    if (Set("AT_SPI_BUS_ADDRESS") || busOnDisplay) return true;
    sockaddr_un address{};
    socklen_t length = 0;
    if (!SessionBusSocket(address, length)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool there = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                       BusNameHasOwner(fd, getuid(), "org.a11y.Bus", kAnswerWithinMs);
    close(fd);
    return there;
}

}  // namespace linux_ws
