// The Linux backends' event loop against a scripted connection: the order of paints and ticks,
// timers held for a first picture, and what becomes of a connection that goes or errs.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "vcl/ws/linux/event_loop.h"

namespace {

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
    bool dirty = false;                  // a paint is due
    bool awaitsPaint = false;            // a window was just asked to show
    std::atomic<bool> paintable = true;  // whether the window system lets it be painted yet
    bool connected = true;
    std::atomic<int> flushesThatWouldBlock = 0;  // the connection takes the requests only after these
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
    // An event that lets the window be painted comes in, from another thread.
    void Arrive() { (void)!write(pipe_[1], "c", 1); }

private:
    int pipe_[2];
};

TEST(EventLoop, APaintThatIsDueGoesBeforeTheTickThatIsDue) {
    linux_ws::EventLoop loop;
    ScriptedSource source;
    auto timer = loop.CreateTimer(0, [&] { source.journal.push_back("tick"); });
    source.dirty = true;
    loop.WaitAndDispatch(source);
    EXPECT_EQ(source.journal, (std::vector<std::string>{"paint", "tick"}));
}

using Clock = std::chrono::steady_clock;

TEST(EventLoop, TicksWaitForANewWindowsFirstPicture) {
    linux_ws::EventLoop loop;
    ScriptedSource source;
    auto timer = loop.CreateTimer(0, [&] { source.journal.push_back("tick"); });
    source.dirty = source.awaitsPaint = true;
    source.paintable = false;         // until the window system configures the window
    const auto start = Clock::now();  // before the thread's sleep begins
    std::thread configure([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        source.Arrive();
    });
    loop.WaitAndDispatch(source);
    configure.join();
    EXPECT_EQ(source.journal, (std::vector<std::string>{"paint", "tick"}));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(100));
}

// A window system that never shows the window must not stop the countdown for good.
TEST(EventLoop, TicksWaitForAFirstPictureTwoSecondsAtMost) {
    linux_ws::EventLoop loop;
    ScriptedSource source;
    auto timer = loop.CreateTimer(0, [&] { source.journal.push_back("tick"); });
    source.dirty = source.awaitsPaint = true;
    source.paintable = false;
    const auto start = Clock::now();
    loop.WaitAndDispatch(source);
    const auto waited = Clock::now() - start;
    EXPECT_EQ(source.journal, std::vector<std::string>{"tick"});
    EXPECT_GE(waited, std::chrono::milliseconds(1990));
    EXPECT_LT(waited, std::chrono::milliseconds(2500));
}

// Requests that would have blocked the connection are not left waiting for the next event or
// tick: the loop wakes as soon as the connection can take more, and flushes again.
TEST(EventLoop, RequestsThatDidNotFitGoAsSoonAsTheConnectionTakesThem) {
    linux_ws::EventLoop loop;
    ScriptedSource source;
    auto timer = loop.CreateTimer(500, [&] { source.journal.push_back("tick"); });
    source.dirty = true;
    source.flushesThatWouldBlock = 2;
    int leftAtAnEvent = -1;
    std::thread event([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        leftAtAnEvent = source.flushesThatWouldBlock;
        source.Arrive();
    });
    loop.WaitAndDispatch(source);
    event.join();
    EXPECT_EQ(leftAtAnEvent, 0) << "flushes were tried again only when an event came";
    EXPECT_EQ(source.journal,
              (std::vector<std::string>{"paint", "flush would block", "flush would block", "tick"}));
}

TEST(EventLoop, AConnectionThatGoesEndsTheSessionQuietly) {
    linux_ws::EventLoop loop;
    ScriptedSource source;
    source.connected = false;
    EXPECT_NO_THROW(loop.WaitAndDispatch(source));
    EXPECT_EQ(source.journal, std::vector<std::string>{"session end"});
}

TEST(EventLoop, AnErrorOfOursIsThrownOnceAndTheLoopGoesOn) {
    linux_ws::EventLoop loop;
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
    linux_ws::EventLoop loop;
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

}  // namespace
