// The clipboard's text on its way to readers, on real pipes: a reader that takes it all, one
// that takes it slowly, and readers that never read, which must not keep the program's
// descriptors for long nor pile up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "vcl/ws/wayland/clipboard_transfers.h"

namespace {

using wayland::ClipboardTransfers;
using namespace std::chrono_literals;

struct Pipe {
    Pipe() {
        EXPECT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
        fcntl(ends[0], F_SETFL, O_NONBLOCK);
    }
    ~Pipe() {
        close(ends[0]);
        if (!writeEndGiven) close(ends[1]);
    }
    // The write end, for the transfers to own.
    int Give() {
        writeEndGiven = true;
        return ends[1];
    }
    std::string ReadAll() {
        std::string got;
        char buffer[65536];
        for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) got.append(buffer, n);
        return got;
    }
    // Whether the write end has been closed (the reader sees the end of the text).
    bool Ended() {
        char byte;
        return read(ends[0], &byte, 1) == 0;
    }
    std::array<int, 2> ends{};
    bool writeEndGiven = false;
};

// More than a pipe holds, so that a reader must read for the rest to come.
const std::string kBig(1 << 20, 'x');

TEST(ClipboardTransfers, TextThatFitsIsWrittenAtOnceAndTheRestAsTheReaderReads) {
    const auto t0 = ClipboardTransfers::Clock::now();
    ClipboardTransfers transfers;
    Pipe small, big;
    transfers.Start(small.Give(), "ok", t0);
    EXPECT_EQ(small.ReadAll(), "ok");
    EXPECT_TRUE(small.Ended());

    transfers.Start(big.Give(), kBig, t0);
    ASSERT_EQ(transfers.Waiting().size(), 1u);
    std::string got;
    // A reader reading a little every few seconds, each time within the stall limit, gets it all.
    for (auto now = t0; !transfers.Waiting().empty(); now += 4s) {
        got += big.ReadAll();
        std::vector<pollfd> polled = transfers.Waiting();
        for (pollfd& p : polled) p.revents = POLLOUT;
        transfers.WriteMore(polled, now);
        ASSERT_LT(now - t0, 1000s) << "the transfer never ends";
    }
    got += big.ReadAll();
    EXPECT_EQ(got, kBig);
}

TEST(ClipboardTransfers, ReadersThatNeverReadAreFewAndGivenUp) {
    const auto t0 = ClipboardTransfers::Clock::now();
    ClipboardTransfers transfers;
    std::vector<Pipe> readers(3 * ClipboardTransfers::kMostWaiting);
    for (std::size_t i = 0; i < readers.size(); ++i)
        transfers.Start(readers[i].Give(), kBig, t0 + std::chrono::milliseconds(i));
    // Only the newest wait; the others' descriptors are closed, their readers see the end.
    ASSERT_EQ(transfers.Waiting().size(), ClipboardTransfers::kMostWaiting);
    for (std::size_t i = 0; i < readers.size(); ++i) {
        readers[i].ReadAll();
        EXPECT_EQ(readers[i].Ended(), i < readers.size() - ClipboardTransfers::kMostWaiting)
            << "reader " << i;
    }
    // No reader took anything more: all are given up once the stall limit has passed.
    transfers.WriteMore({}, t0 + ClipboardTransfers::kStallLimit - 1s);
    EXPECT_EQ(transfers.Waiting().size(), ClipboardTransfers::kMostWaiting);
    transfers.WriteMore({}, t0 + ClipboardTransfers::kStallLimit + 1s);
    EXPECT_TRUE(transfers.Waiting().empty());
}

}  // namespace
