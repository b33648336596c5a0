/*
 * Writes each text to its reader without blocking. Start sends what fits and keeps the transfer in
 * transfers_ if some is left; Waiting lists those descriptors for poll, and WriteMore resumes the
 * ones it reported. A descriptor is closed here once its transfer ends, fails, stalls or is pushed
 * out.
 */
#include "vcl/ws/wayland/clipboard_transfers.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace wayland {

ClipboardTransfers::~ClipboardTransfers() {
    for (const Transfer& transfer : transfers_) close(transfer.fd);
}

void ClipboardTransfers::Start(int fd, std::string bytes, Clock::time_point now) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        close(fd);
        return;
    }
    Transfer transfer{fd, std::move(bytes), 0, now};
    if (!Continue(transfer, now)) return;
    // Stalled transfers go first, so a live one is pushed out only if eight still remain.
    GiveUpStalled(now);
    if (transfers_.size() >= kMostWaiting) {
        const auto oldest = std::ranges::min_element(transfers_, {}, &Transfer::lastProgress);
        close(oldest->fd);
        transfers_.erase(oldest);
    }
    transfers_.push_back(std::move(transfer));
}

std::vector<pollfd> ClipboardTransfers::Waiting() const {
    std::vector<pollfd> fds;
    for (const Transfer& transfer : transfers_) fds.push_back({transfer.fd, POLLOUT, 0});
    return fds;
}

void ClipboardTransfers::WriteMore(const std::vector<pollfd>& polled, Clock::time_point now) {
    std::erase_if(transfers_, [&](Transfer& transfer) {
        // Continue has already closed the descriptor when it returns false, so erasing the entry
        // is enough.
        const auto seen = std::ranges::find(polled, transfer.fd, &pollfd::fd);
        return seen != polled.end() && seen->revents != 0 && !Continue(transfer, now);
    });
    GiveUpStalled(now);
}

void ClipboardTransfers::GiveUpStalled(Clock::time_point now) {
    std::erase_if(transfers_, [&](const Transfer& transfer) {
        if (now - transfer.lastProgress < kStallLimit) return false;
        close(transfer.fd);
        return true;
    });
}

// A reader that goes away early only cuts its own copy short (SIGPIPE is ignored).
bool ClipboardTransfers::Continue(Transfer& transfer, Clock::time_point now) {
    // If 65536 of 100000 bytes are taken, done becomes 65536 and the next write offers the other
    // 34464. EAGAIN keeps the transfer waiting, EINTR retries, and empty text goes straight to the
    // close.
    while (transfer.done < transfer.bytes.size()) {
        const ssize_t n =
            write(transfer.fd, transfer.bytes.data() + transfer.done, transfer.bytes.size() - transfer.done);
        if (n > 0) {
            transfer.done += static_cast<std::size_t>(n);
            transfer.lastProgress = now;
        } else if (n < 0 && errno == EAGAIN) {
            return true;
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(transfer.fd);
    return false;
}

}  // namespace wayland
