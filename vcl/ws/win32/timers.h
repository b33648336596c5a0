// The core's repeating timers as window timers: WM_TIMER reaches the window's procedure even
// inside the system's own modal loops (the window menu, a move), so the count goes on there.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "vcl/ws/win32/win32_api.h"
#include "vcl/ws/window_system.h"

namespace win32 {

class WindowTimers {
public:
    // A timer on the window; null when the system has none to give.
    std::unique_ptr<ws::Timer> Add(HWND window, int intervalMs, std::function<void()> onTick);
    // Called for WM_TIMER; the tick may destroy its own timer.
    void Tick(UINT_PTR id);

private:
    class Handle;
    std::map<UINT_PTR, std::function<void()>> ticks_;
    UINT_PTR nextId_ = 1;
};

}  // namespace win32
