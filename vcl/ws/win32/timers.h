// The core's repeating timers on Windows: deadlines kept by the performance counter, and one
// window timer set to the next of them. A repeating SetTimer would drift, because each of its
// periods starts when the last one was taken (10 to 16 ms late a tick on a coarse clock);
// scheduled from the previous deadline, the ticks stay on their grid. WM_TIMER reaches the
// window's procedure even inside the system's own modal loops (the window menu, a move), so
// the count goes on there.
#pragma once

#include <functional>
#include <memory>

#include "vcl/ws/timer_queue.h"
#include "vcl/ws/win32/win32_api.h"
#include "vcl/ws/window_system.h"

namespace win32 {

class WindowTimers {
public:
    static constexpr UINT_PTR kTimerId = 1;

    // A timer whose ticks come through `window`, which outlives it; null when the system has
    // no window timer to give.
    std::unique_ptr<ws::Timer> Add(HWND window, int intervalMs, std::function<void()> onTick);
    // Called for WM_TIMER with kTimerId: runs the ticks that are due.
    void Tick();

private:
    // Sets the window timer to the next deadline; false when the system refuses.
    bool Arm();

    ws::TimerQueue queue_;
    HWND window_ = nullptr;
};

}  // namespace win32
