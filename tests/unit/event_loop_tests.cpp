// The Linux backends' event loop against a scripted connection: the order of paints and ticks,
// timers held for a first picture, and what becomes of a connection that goes or errs.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vcl/ws/linux/event_loop.h"

namespace {

using std::chrono::milliseconds;
using TimePoint = ws::TimerQueue::TimePoint;

// Virtual time: a sleep ends at once with the clock moved on to its limit, unless something
// scripted to happen before then comes first: the clock stops there and it happens.
class VirtualClock : public linux_ws::Clock {
public:
    TimePoint Now() const override { return now_; }
    int Poll(std::vector<pollfd>& fds, int timeoutMs) override {
        if (const int ready = poll(fds.data(), fds.size(), 0); ready != 0) return ready;
        const auto next = happenings_.begin();
        if (timeoutMs < 0 && next == happenings_.end()) {
            ADD_FAILURE() << "the loop sleeps for good";
            return 0;
        }
        if (next != happenings_.end() && (timeoutMs < 0 || next->first <= now_ + milliseconds(timeoutMs))) {
            now_ = std::max(now_, next->first);
            auto happen = std::move(next->second);
            happenings_.erase(next);
            happen();
            return poll(fds.data(), fds.size(), 0);
        }
        now_ += milliseconds(timeoutMs);
        return 0;
    }
    void After(milliseconds delay, std::function<void()> happen) {
        happenings_.emplace(now_ + delay, std::move(happen));
    }

private:
    TimePoint now_{std::chrono::hours(1)};
    std::multimap<TimePoint, std::function<void()>> happenings_;
};

class ScriptedSource : public linux_ws::EventSource {
public:
    ScriptedSource() {
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, pipe_) != 0) pipe_[0] = pipe_[1] = -1;
    }
    ~ScriptedSource() override {
        close(pipe_[0]);
        close(pipe_[1]);
    }

    std::vector<std::string> journal;
    bool dirty = false;        // a paint is due
    bool awaitsPaint = false;  // a window was just asked to show
    bool paintable = true;     // whether the window system lets it be painted yet
    bool connected = true;
    int flushesThatWouldBlock = 0;  // the connection takes the requests only after these
    std::string error;

    bool DispatchPending() override { return false; }
    void PaintDirtyWindows() override {
        if (!dirty || !paintable) return;
        dirty = awaitsPaint = false;
        journal.push_back("paint");
    }
    bool AwaitsFirstPaint() const override { return awaitsPaint; }
    linux_ws::Flushed Flush() override {
        if (!connected) return linux_ws::Flushed::ConnectionLost;
        if (flushesThatWouldBlock == 0) return linux_ws::Flushed::All;
        --flushesThatWouldBlock;
        journal.push_back("flush would block");
        return linux_ws::Flushed::Partly;
    }
    bool PrepareToWait() override { return true; }
    int fd() const override { return pipe_[0]; }  // nothing comes unless Arrive is called; always writable
    bool FinishWait(bool readable) override {
        char byte = 0;
        if (readable && read(pipe_[0], &byte, 1) == 1) paintable = true;  // the window is configured
        return connected;
    }
    std::string TakeError() override { return std::exchange(error, {}); }
    void OnSessionEnd() override { journal.push_back("session end"); }
    // An event that lets the window be painted comes in.
    void Arrive() { (void)!write(pipe_[1], "c", 1); }

private:
    int pipe_[2];
};

TEST(EventLoop, APaintThatIsDueGoesBeforeTheTickThatIsDue) {
    VirtualClock clock;
    linux_ws::EventLoop loop(clock);
    ScriptedSource source;
    auto timer = loop.CreateTimer(0, [&] { source.journal.push_back("tick"); });
    source.dirty = true;
    loop.WaitAndDispatch(source);
    EXPECT_EQ(source.journal, (std::vector<std::string>{"paint", "tick"}));
}

TEST(EventLoop, TicksWaitForANewWindowsFirstPicture) {
    VirtualClock clock;
    linux_ws::EventLoop loop(clock);
    ScriptedSource source;
    auto timer = loop.CreateTimer(0, [&] { source.journal.push_back("tick"); });
    source.dirty = source.awaitsPaint = true;
    source.paintable = false;  // until the window system configures the window
    const auto start = clock.Now();
    clock.After(milliseconds(100), [&] { source.Arrive(); });
    loop.WaitAndDispatch(source);
    EXPECT_EQ(source.journal, (std::vector<std::string>{"paint", "tick"}));
    EXPECT_EQ(clock.Now() - start, milliseconds(100));
}

// A window system that never shows the window must not stop the countdown for good.
TEST(EventLoop, TicksWaitForAFirstPictureTwoSecondsAtMost) {
    VirtualClock clock;
    linux_ws::EventLoop loop(clock);
    ScriptedSource source;
    auto timer = loop.CreateTimer(0, [&] { source.journal.push_back("tick"); });
    source.dirty = source.awaitsPaint = true;
    source.paintable = false;
    const auto start = clock.Now();
    loop.WaitAndDispatch(source);
    EXPECT_EQ(source.journal, std::vector<std::string>{"tick"});
    EXPECT_EQ(clock.Now() - start, milliseconds(2000));
}

// Requests that would have blocked the connection are not left waiting for the next event or
// tick: the loop wakes as soon as the connection can take more, and flushes again.
TEST(EventLoop, RequestsThatDidNotFitGoAsSoonAsTheConnectionTakesThem) {
    VirtualClock clock;
    linux_ws::EventLoop loop(clock);
    ScriptedSource source;
    auto timer = loop.CreateTimer(500, [&] { source.journal.push_back("tick"); });
    source.dirty = true;
    source.flushesThatWouldBlock = 2;
    int leftAtAnEvent = -1;
    clock.After(milliseconds(200), [&] {
        leftAtAnEvent = source.flushesThatWouldBlock;
        source.Arrive();
    });
    loop.WaitAndDispatch(source);
    EXPECT_EQ(leftAtAnEvent, 0) << "flushes were tried again only when an event came";
    EXPECT_EQ(source.journal,
              (std::vector<std::string>{"paint", "flush would block", "flush would block", "tick"}));
}

TEST(EventLoop, AConnectionThatGoesEndsTheSessionQuietly) {
    VirtualClock clock;
    linux_ws::EventLoop loop(clock);
    ScriptedSource source;
    source.connected = false;
    EXPECT_NO_THROW(loop.WaitAndDispatch(source));
    EXPECT_EQ(source.journal, std::vector<std::string>{"session end"});
}

TEST(EventLoop, AnErrorOfOursIsThrownOnceAndTheLoopGoesOn) {
    VirtualClock clock;
    linux_ws::EventLoop loop(clock);
    ScriptedSource source;
    auto timer = loop.CreateTimer(0, [&] { source.journal.push_back("tick"); });
    source.error = "X protocol error: BadAlloc";
    try {
        loop.WaitAndDispatch(source);
        ADD_FAILURE() << "no error thrown";
    } catch (const ws::WindowSystemError& error) {
        EXPECT_STREQ(error.what(), "X protocol error: BadAlloc");
        EXPECT_FALSE(error.connectionLost());
    }
    EXPECT_NO_THROW(loop.WaitAndDispatch(source));
}

// Wayland's protocol errors cost the connection: the error goes up, not a quiet session end.
TEST(EventLoop, AnErrorThatCostTheConnectionIsThrownInsteadOfEndingTheSession) {
    VirtualClock clock;
    linux_ws::EventLoop loop(clock);
    ScriptedSource source;
    source.connected = false;
    source.error = "Wayland protocol error 2 on wl_surface@3";
    try {
        loop.WaitAndDispatch(source);
        ADD_FAILURE() << "no error thrown";
    } catch (const ws::WindowSystemError& error) {
        EXPECT_TRUE(error.connectionLost());
    }
    EXPECT_TRUE(source.journal.empty());
}

// Another library's work done in the loop (the accessibility bridge's): woken by its own
// descriptor or its own timeout, before the program's next tick, and counted as an event.
class ScriptedClient : public linux_ws::LoopClient {
public:
    explicit ScriptedClient(VirtualClock& clock) : clock_(clock) {
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, pipe_) != 0) pipe_[0] = pipe_[1] = -1;
    }
    ~ScriptedClient() override {
        close(pipe_[0]);
        close(pipe_[1]);
    }

    std::vector<std::string>* journal = nullptr;
    std::optional<TimePoint> due;  // its own timeout

    int BeforeWait(std::vector<pollfd>& fds) override {
        fds.push_back({pipe_[0], POLLIN, 0});
        if (!due) return -1;
        return static_cast<int>(std::max<long long>(0, (*due - clock_.Now()).count()));
    }
    bool AfterWait(const pollfd* fds, std::size_t count) override {
        bool worked = false;
        char byte = 0;
        if (count == 1 && (fds[0].revents & POLLIN) && read(pipe_[0], &byte, 1) == 1) {
            journal->push_back("client read");
            worked = true;
        }
        if (due && clock_.Now() >= *due) {
            due.reset();
            journal->push_back("client timeout");
            worked = true;
        }
        return worked;
    }
    void Arrive() { (void)!write(pipe_[1], "m", 1); }

private:
    VirtualClock& clock_;
    int pipe_[2];
};

TEST(EventLoop, AClientsWorkComesWhenDueAndCountsAsAnEvent) {
    for (const bool byTimeout : {false, true}) {
        SCOPED_TRACE(byTimeout ? "its timeout" : "its descriptor");
        VirtualClock clock;
        linux_ws::EventLoop loop(clock);
        ScriptedSource source;
        ScriptedClient client(clock);
        client.journal = &source.journal;
        loop.SetClient(&client);
        auto timer = loop.CreateTimer(1000, [&] { source.journal.push_back("tick"); });
        const auto start = clock.Now();
        if (byTimeout)
            client.due = start + milliseconds(300);
        else
            clock.After(milliseconds(300), [&] { client.Arrive(); });
        loop.WaitAndDispatch(source);
        EXPECT_EQ(source.journal, std::vector<std::string>{byTimeout ? "client timeout" : "client read"});
        EXPECT_EQ(clock.Now() - start, milliseconds(300));
        // The program's own work goes on as before.
        loop.WaitAndDispatch(source);
        EXPECT_EQ(source.journal.back(), "tick");
        EXPECT_EQ(clock.Now() - start, milliseconds(1000));
    }
}

}  // namespace
