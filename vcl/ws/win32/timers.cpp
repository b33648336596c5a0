#include "vcl/ws/win32/timers.h"

namespace win32 {

class WindowTimers::Handle : public ws::Timer {
public:
    Handle(WindowTimers& timers, HWND window, UINT_PTR id) : timers_(timers), window_(window), id_(id) {}
    ~Handle() override {
        KillTimer(window_, id_);
        timers_.ticks_.erase(id_);
    }

private:
    WindowTimers& timers_;
    HWND window_;
    UINT_PTR id_;
};

std::unique_ptr<ws::Timer> WindowTimers::Add(HWND window, int intervalMs, std::function<void()> onTick) {
    if (window == nullptr) return nullptr;
    const UINT_PTR id = nextId_++;
    if (SetTimer(window, id, static_cast<UINT>(intervalMs), nullptr) == 0) return nullptr;
    ticks_.emplace(id, std::move(onTick));
    return std::make_unique<Handle>(*this, window, id);
}

void WindowTimers::Tick(UINT_PTR id) {
    auto it = ticks_.find(id);
    if (it == ticks_.end()) return;                 // a tick already queued when its timer went
    const std::function<void()> tick = it->second;  // outlives the timer if the tick destroys it
    tick();
}

}  // namespace win32
