// Repeating timers kept by deadline, for backends whose window system has no timers of its
// own. Repeats are scheduled from the previous due time, so lateness does not add up.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "vcl/ws/window_system.h"

namespace ws {

class TimerQueue {
public:
    using Clock = std::chrono::steady_clock;
    using Duration = std::chrono::milliseconds;
    using TimePoint = std::chrono::time_point<Clock, Duration>;

    // A timer that leaves the queue when destroyed. `now` is the clock's reading at creation.
    std::unique_ptr<Timer> Add(TimePoint now, Duration interval, std::function<void()> onTick);

    std::optional<TimePoint> NextDeadline() const;
    // Runs the tick of every timer due at `now`, each once; returns how many ran.
    int RunDue(TimePoint now);

private:
    struct Entry {
        TimePoint due;
        Duration interval;
        std::function<void()> onTick;
    };
    class Handle;

    std::map<int, Entry> entries_;
    int nextId_ = 0;
};

}  // namespace ws
