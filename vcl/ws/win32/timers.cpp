#include "vcl/ws/win32/timers.h"

#include <algorithm>

namespace win32 {

namespace {

// The performance counter is Windows' monotonic clock, in milliseconds.
ws::TimerQueue::TimePoint Now() {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    const LONGLONG ms = counter.QuadPart / frequency * 1000 + counter.QuadPart % frequency * 1000 / frequency;
    return ws::TimerQueue::TimePoint(ws::TimerQueue::Duration(ms));
}

}  // namespace

std::unique_ptr<ws::Timer> WindowTimers::Add(HWND window, int intervalMs, std::function<void()> onTick) {
    if (window == nullptr) return nullptr;
    window_ = window;
    // The window timer is set again before a tick runs, so that ticks go on inside a loop the
    // tick opens (a message).
    auto timer = queue_.Add(Now(), ws::TimerQueue::Duration(intervalMs), [this, tick = std::move(onTick)] {
        Arm();
        tick();
    });
    if (!Arm()) return nullptr;  // the timer leaves the queue as it goes
    return timer;
}

void WindowTimers::Tick() {
    queue_.RunDue(Now());
    Arm();
}

bool WindowTimers::Arm() {
    const auto next = queue_.NextDeadline();
    if (!next) {
        KillTimer(window_, kTimerId);
        return true;
    }
    const auto wait = std::max<long long>(0, (*next - Now()).count());
    // Setting the same id again replaces the pending time.
    return SetTimer(window_, kTimerId, static_cast<UINT>(wait), nullptr) != 0;
}

}  // namespace win32
