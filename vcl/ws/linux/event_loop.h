// The Linux backends' event loop: one connection's socket and the program's timers, polled
// together. Paints go before due timers, as on Windows, where WM_PAINT comes before WM_TIMER;
// while a window just asked to show has not been painted, the timers wait (2 s at most), so
// the first picture is the one the program started with.
#pragma once

#include <poll.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/ws/timer_queue.h"

namespace linux_ws {

// What a flush of the requests made came to: all sent; some still waiting, because the
// connection would have blocked (the loop sleeps until it can take more, then flushes again);
// or the connection is gone.
enum class Flushed { All, Partly, ConnectionLost };

// What the loop asks of a window system's connection.
class EventSource {
public:
    virtual ~EventSource() = default;
    // Dispatches the events already read, without waiting; true when there were any.
    virtual bool DispatchPending() = 0;
    virtual void PaintDirtyWindows() = 0;
    // Whether a window asked to show has not been painted since.
    virtual bool AwaitsFirstPaint() const = 0;
    // Sends the requests made, without blocking where the connection allows it.
    virtual Flushed Flush() = 0;
    // Before the loop sleeps: false when events came in meanwhile, which are dispatched first.
    virtual bool PrepareToWait() = 0;
    virtual int fd() const = 0;
    // After the sleep: reads what came when the socket is readable, else gives the read up;
    // false once the connection is gone.
    virtual bool FinishWait(bool readable) = 0;
    // Other descriptors the loop sleeps on besides the connection's (a clipboard reader that
    // has not taken all its text yet), and what the sleep saw of them.
    virtual std::vector<pollfd> OtherDescriptors() const { return {}; }
    virtual void OnOtherDescriptors(const std::vector<pollfd>&) {}
    // An error the window system reported about one of the program's own requests since the
    // last call, as one line; empty when none.
    virtual std::string TakeError() { return {}; }
    // Nothing is left to do until the next event or tick.
    virtual void OnIdle() {}
    // The connection is gone: the session is over.
    virtual void OnSessionEnd() = 0;
};

// Another library's work done in the loop (the accessibility bridge's): its descriptors are
// polled with the connection's, its timeouts shorten the sleep.
class LoopClient {
public:
    virtual ~LoopClient() = default;
    // Before the sleep: appends its descriptors and returns the longest it may last in
    // milliseconds (-1: no limit).
    virtual int BeforeWait(std::vector<pollfd>& fds) = 0;
    // After the sleep, with what it saw of those descriptors: does what is due; true when
    // anything was done.
    virtual bool AfterWait(const pollfd* fds, std::size_t count) = 0;
};

// Where the loop's time comes from and how it sleeps: the steady clock and poll(2), unless a
// test hands it a virtual one, in which seconds of waiting take none.
class Clock {
public:
    virtual ~Clock() = default;
    virtual ws::TimerQueue::TimePoint Now() const;
    // As poll(2): until one of `fds` is ready or `timeoutMs` has passed (-1: no limit).
    virtual int Poll(std::vector<pollfd>& fds, int timeoutMs);
};

class EventLoop {
public:
    explicit EventLoop(Clock& clock = SteadyClock()) : clock_(clock) {}
    std::unique_ptr<ws::Timer> CreateTimer(int intervalMs, std::function<void()> onTick);

    // Waits until at least one event or tick has been dispatched. A connection that is gone
    // ends the session; an error of the program's own requests is thrown as
    // ws::WindowSystemError (connectionLost when the system ended the connection for it).
    void WaitAndDispatch(EventSource& source);
    // Null for none.
    void SetClient(LoopClient* client) { client_ = client; }

private:
    static Clock& SteadyClock();
    ws::TimerQueue::TimePoint Now() const { return clock_.Now(); }
    void Lose(EventSource& source);

    Clock& clock_;
    ws::TimerQueue timers_;
    // Since when the timers wait for a first paint.
    std::optional<ws::TimerQueue::TimePoint> heldSince_;
    bool gone_ = false;
    LoopClient* client_ = nullptr;
};

}  // namespace linux_ws
