// The CLIPBOARD selection, owned through a window of our own that is never shown. Other
// clients ask for the text with SelectionRequest events, answered from the loop.
#pragma once

#include "vcl/ws/x11/xlib.h"

#include <optional>
#include <string>

#include "vcl/ws/x11/connection.h"
#include "vcl/ws/x11/x_handles.h"

namespace x11 {

class Clipboard {
public:
    explicit Clipboard(Connection& connection);

    ::Window window() const { return window_.get(); }
    // Takes the selection with the text (UTF-8); false when the server gave it to another client.
    bool Set(std::string utf8, Time time);
    // Handles the selection events addressed to our window.
    void Handle(const XEvent& event);

private:
    void Answer(const XSelectionRequestEvent& request);

    Connection& connection_;
    WindowHandle window_;
    std::optional<std::string> text_;
};

}  // namespace x11
