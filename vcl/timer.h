// A repeating timer that raises OnTimer on the loop's thread while it is enabled.
#pragma once

#include <memory>

#include "vcl/classes.h"
#include "vcl/ws/window_system.h"

class TTimer : public TComponent {
public:
    using TComponent::TComponent;
    const char* ClassName() const override { return "TTimer"; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int interval);
    void SetOnTimer(TNotifyEvent handler);

    // Enabled, Interval, OnTimer; Left and Top keep the place it had in the designer.
    bool SetProperty(const std::string& name, const LayoutValue& value) override;

private:
    // Stops the system timer and, when the timer should run, asks for a new one; raises
    // EOutOfResources when there is none to be had.
    void UpdateTimer();
    void Tick();

    bool enabled_ = true;
    int interval_ = 1000;
    TNotifyEvent onTimer_;
    std::unique_ptr<ws::Timer> handle_;
};
