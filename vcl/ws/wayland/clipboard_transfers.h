// The clipboard's text on its way to readers. A reader's descriptor is another client's choice
// and may take the text slowly or never: it is written without blocking, what did not fit waits
// here, and the loop polls the descriptors along with its own. So that readers that never read
// cannot use up the program's descriptors, only a few wait at once (a new one pushes out the
// one waiting longest), and one that has taken nothing for a few seconds is given up.
#pragma once

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace wayland {

class ClipboardTransfers {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMostWaiting = 8;
    static constexpr Clock::duration kStallLimit = std::chrono::seconds(5);

    ClipboardTransfers() = default;
    // Readers still waiting for the rest of the text get their descriptors closed.
    ~ClipboardTransfers();
    ClipboardTransfers(const ClipboardTransfers&) = delete;
    ClipboardTransfers& operator=(const ClipboardTransfers&) = delete;

    // Takes the descriptor (non-blocking, the caller's no longer) and writes the bytes to it:
    // what it takes now, the rest as it reads.
    void Start(int fd, std::string bytes, Clock::time_point now);
    // The descriptors that wait to be written to.
    std::vector<pollfd> Waiting() const;
    // Writes more where poll saw a descriptor ready, and gives up the stalled ones (the loop
    // calls it after every sleep: a tick, an event or a reader's request wakes it).
    void WriteMore(const std::vector<pollfd>& polled, Clock::time_point now);

private:
    struct Transfer {
        int fd;
        std::string bytes;
        std::size_t done = 0;
        Clock::time_point lastProgress;
    };
    // Writes what the descriptor takes now; false once the transfer is over (all written, or
    // the reader gone) and the descriptor closed.
    static bool Continue(Transfer& transfer, Clock::time_point now);
    void GiveUpStalled(Clock::time_point now);

    std::vector<Transfer> transfers_;
};

}  // namespace wayland
