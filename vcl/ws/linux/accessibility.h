// The program's windows for screen readers: started only where an accessibility bus is there
// (see AccessibilityBusThere), so that a session without one loads none of the libraries it
// takes. The bridge's work is
// done by the Linux backends' one event loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/ws/linux/event_loop.h"
#include "vcl/ws/window_system.h"

namespace linux_ws {

class AccessibleNode;
class Accessibility;

// One window as readers see it: a frame (a form) or an alert (a message), named by its
// caption, with its labels and push buttons.
class AccessibleWindow {
public:
    ~AccessibleWindow();

    void SetName(const std::string& utf8);
    // The labels, in the order they are read; those whose text changed report the change.
    void SetLabels(const std::vector<ws::ReadableText>& labels);
    void SetLabelsUtf8(const std::vector<std::pair<std::string, ws::Rect>>& labels);
    // A push button; pressing it through its action does what `press` does.
    void AddButton(const std::string& utf8, const ws::Rect& bounds, bool isDefault,
                   std::function<void()> press);
    // The button that has the keyboard focus while the window is active.
    void FocusButton(int index);
    // The window was first seen on the screen: readers hear of it, and it becomes the active
    // window, taking the focus.
    void Appear();

private:
    friend class Accessibility;
    AccessibleWindow(Accessibility& owner, bool dialog, std::function<std::optional<ws::Rect>()> screenPlace);
    void SetActive(bool active);
    static void SetShowing(AccessibleNode& node, bool showing);

    Accessibility& owner_;
    std::unique_ptr<AccessibleNode> node_;
    std::vector<std::unique_ptr<AccessibleNode>> labels_;
    std::vector<std::unique_ptr<AccessibleNode>> buttons_;
    int focused_ = -1;
    bool appeared_ = false;
};

class Accessibility : public LoopClient {
public:
    // Null where no accessibility bus is there, or its libraries are missing or fail.
    // busOnDisplay: the display server names one (X11's AT_SPI_BUS on the root window).
    static std::unique_ptr<Accessibility> Start(const std::string& programName, bool busOnDisplay);
    ~Accessibility() override;

    // screenPlace tells where the window is on the screen, where the system says.
    std::unique_ptr<AccessibleWindow> AddWindow(bool dialog,
                                                std::function<std::optional<ws::Rect>()> screenPlace);

    int BeforeWait(std::vector<pollfd>& fds) override;
    bool AfterWait(const pollfd* fds, std::size_t count) override;

private:
    friend class AccessibleWindow;
    Accessibility();
    // The newest window that has appeared is the active one.
    void Activate();

    std::unique_ptr<AccessibleNode> application_;
    std::vector<AccessibleWindow*> appeared_;
    int priority_ = 0;
    std::vector<pollfd> glibFds_;  // GLib's descriptors, laid out as poll(2)'s
};

}  // namespace linux_ws
