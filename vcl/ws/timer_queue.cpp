#include "vcl/ws/timer_queue.h"

#include <vector>

namespace ws {

class TimerQueue::Handle : public Timer {
public:
    Handle(TimerQueue& queue, int id) : queue_(queue), id_(id) {}
    ~Handle() override { queue_.entries_.erase(id_); }

private:
    TimerQueue& queue_;
    int id_;
};

std::unique_ptr<Timer> TimerQueue::Add(TimePoint now, Duration interval, std::function<void()> onTick) {
    const int id = nextId_++;
    entries_.emplace(id, Entry{now + interval, interval, std::move(onTick)});
    return std::make_unique<Handle>(*this, id);
}

std::optional<TimerQueue::TimePoint> TimerQueue::NextDeadline() const {
    std::optional<TimePoint> next;
    for (const auto& [id, entry] : entries_)
        if (!next || entry.due < *next) next = entry.due;
    return next;
}

int TimerQueue::RunDue(TimePoint now) {
    std::vector<int> due;
    for (const auto& [id, entry] : entries_)
        if (entry.due <= now) due.push_back(id);
    int ran = 0;
    for (int id : due) {
        // A tick may stop any timer, its own included, or run a nested loop that ticks others.
        auto it = entries_.find(id);
        if (it == entries_.end() || it->second.due > now) continue;
        Entry& entry = it->second;
        entry.due += entry.interval;
        // Far behind (a suspended machine, say): one tick now, the next a whole interval on.
        if (entry.due <= now) entry.due = now + entry.interval;
        std::function<void()> onTick = entry.onTick;
        onTick();
        ++ran;
    }
    return ran;
}

}  // namespace ws
