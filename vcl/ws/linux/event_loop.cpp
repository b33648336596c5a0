#include "vcl/ws/linux/event_loop.h"

#include <algorithm>
#include <utility>

namespace linux_ws {

namespace {

// A window system that never shows a window (or takes long to) must not stop the timers for good.
constexpr ws::TimerQueue::Duration kLongestPaintWait = std::chrono::seconds(2);

}  // namespace

ws::TimerQueue::TimePoint Clock::Now() const {
    return std::chrono::time_point_cast<ws::TimerQueue::Duration>(ws::TimerQueue::Clock::now());
}

int Clock::Poll(std::vector<pollfd>& fds, int timeoutMs) { return poll(fds.data(), fds.size(), timeoutMs); }

Clock& EventLoop::SteadyClock() {
    static Clock steady;
    return steady;
}

std::unique_ptr<ws::Timer> EventLoop::CreateTimer(int intervalMs, std::function<void()> onTick) {
    return timers_.Add(Now(), ws::TimerQueue::Duration(intervalMs), std::move(onTick));
}

void EventLoop::WaitAndDispatch(EventSource& source) {
    bool clientDispatched = false;
    for (;;) {
        if (gone_) {
            // Nothing will come any more; only timers run, until the core ends the loop.
            const auto deadline = timers_.NextDeadline();
            std::vector<pollfd> none;
            clock_.Poll(none, static_cast<int>(deadline ? std::max<long long>(0, (*deadline - Now()).count())
                                                        : 1000));
            timers_.RunDue(Now());
            source.OnSessionEnd();
            return;
        }
        // What the client did may concern the program (a button pressed for a screen reader):
        // it counts as an event.
        bool dispatched = source.DispatchPending() || std::exchange(clientDispatched, false);
        source.PaintDirtyWindows();
        bool held = false;
        if (source.AwaitsFirstPaint()) {
            if (!heldSince_) heldSince_ = Now();
            held = Now() - *heldSince_ < kLongestPaintWait;
        } else {
            heldSince_.reset();
        }
        if (!held && timers_.RunDue(Now()) > 0) dispatched = true;
        const Flushed flushed = source.Flush();
        if (flushed == Flushed::ConnectionLost) return Lose(source);
        if (std::string error = source.TakeError(); !error.empty()) throw ws::WindowSystemError(error, false);
        if (dispatched) return;

        source.OnIdle();
        if (!source.PrepareToWait()) continue;
        int timeout = -1;
        if (const auto deadline = timers_.NextDeadline())
            timeout = static_cast<int>(std::max<long long>(0, (*deadline - Now()).count()));
        // Held timers wake nobody: the paint comes with an event, or the wait runs out.
        if (held)
            timeout =
                static_cast<int>(std::max<long long>(0, (*heldSince_ + kLongestPaintWait - Now()).count()));
        std::vector<pollfd> fds = source.OtherDescriptors();
        // Requests that did not fit go as soon as the connection takes them, not with the next
        // event or tick.
        const short wanted = flushed == Flushed::Partly ? POLLIN | POLLOUT : POLLIN;
        fds.insert(fds.begin(), pollfd{source.fd(), wanted, 0});
        const std::size_t clientFds = fds.size();
        if (client_ != nullptr) {
            const int limit = client_->BeforeWait(fds);
            if (limit >= 0 && (timeout < 0 || limit < timeout)) timeout = limit;
        }
        const bool ready = clock_.Poll(fds, timeout) > 0;
        if (client_ != nullptr && client_->AfterWait(fds.data() + clientFds, fds.size() - clientFds))
            clientDispatched = true;
        if (!source.FinishWait(ready && (fds.front().revents & (POLLIN | POLLHUP | POLLERR))))
            return Lose(source);
        if (ready && clientFds > 1) source.OnOtherDescriptors({fds.begin() + 1, fds.begin() + clientFds});
    }
}

// A connection ended for an error of ours cannot show its report: it goes to the caller.
void EventLoop::Lose(EventSource& source) {
    gone_ = true;
    if (std::string error = source.TakeError(); !error.empty()) throw ws::WindowSystemError(error, true);
    source.OnSessionEnd();
}

}  // namespace linux_ws
