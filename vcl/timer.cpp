/*
 * Keeps a system timer in step with the component's properties. The setters lead to UpdateTimer,
 * which runs a timer only while the component is enabled, has a nonzero interval and has a
 * handler; each tick then comes back through Tick to that handler.
 */
#include "vcl/timer.h"

#include "vcl/application.h"
#include "vcl/exceptions.h"
#include "vcl/layout_value.h"

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(int interval) {
    if (interval == interval_) return;
    interval_ = interval;
    UpdateTimer();
}

// Handlers are not compared, so setting the same one again also replaces the system timer.
void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    UpdateTimer();
}

bool TTimer::SetProperty(const std::string& name, const LayoutValue& value) {
    if (name == "Enabled")
        SetEnabled(value.AsBoolean());
    else if (name == "Interval")
        SetInterval(value.AsInteger(0, 0x7FFFFFFF));
    else if (name == "OnTimer")
        SetOnTimer(value.AsEvent());
    else if (name == "Left" || name == "Top")
        value.AsInteger();
    else
        return TComponent::SetProperty(name, value);
    return true;
}

void TTimer::UpdateTimer() {
    // The old timer goes first, so a failure to create the new one leaves none held.
    handle_.reset();
    if (!enabled_ || interval_ == 0 || !onTimer_) return;
    handle_ = Application->Backend().CreateTimer(interval_, [this] { Tick(); });
    if (!handle_) throw EOutOfResources(AnsiString::FromUtf8("タイマーを取得できません"));
}

// An error in the handler is reported and the timer goes on.
void TTimer::Tick() {
    try {
        onTimer_(this);
    } catch (...) {
        Application->HandleException();
    }
}
