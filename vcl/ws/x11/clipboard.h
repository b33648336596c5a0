// The CLIPBOARD selection, owned through a window of our own that is never shown. Other
// clients ask for the text with SelectionRequest events, answered from the loop as ICCCM says;
// at exit the text goes to a clipboard manager, if one runs, so that it outlives the program.
#pragma once

#include "vcl/ws/x11/xlib.h"

#include <string>
#include <utility>
#include <vector>

#include "vcl/ws/x11/connection.h"
#include "vcl/ws/x11/x_handles.h"

namespace x11 {

class Clipboard {
public:
    explicit Clipboard(Connection& connection);

    ::Window window() const { return window_.get(); }
    // Takes the selection with the text (UTF-8) at the server time of the user's request;
    // false when the server gave it to another client.
    bool Set(std::string utf8, Time time);
    // Handles the selection events addressed to our window.
    void HandleEvent(const XEvent& event);
    // Asks the clipboard manager to take a copy of the text we own (its SAVE_TARGETS), and
    // answers its requests until it has, for a second at most.
    void HandOver();

private:
    void Answer(const XSelectionRequestEvent& request);
    // Puts the text as `target` into the requestor's property; false when it has no such form.
    bool Convert(::Window requestor, Atom target, Atom property);
    bool ConvertMultiple(::Window requestor, Atom pairs);

    Connection& connection_;
    WindowHandle window_;
    // The text in each form it is given in, by target; empty while we do not own the selection.
    using Form = std::pair<Atom, std::string>;
    std::vector<Form> forms_;
    Time time_ = CurrentTime;
};

}  // namespace x11
