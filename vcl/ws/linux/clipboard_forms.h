// The forms the clipboard's text is given in on Linux, under names that serve both as X11
// selection targets and as Wayland MIME types (Xwayland passes X11 requests on by those names),
// so that either window system answers the same requests the same way.
#pragma once

#include <string>
#include <vector>

namespace linux_ws {

struct ClipboardForm {
    std::string name;
    std::string bytes;
};

// UTF-8 under its two names, and STRING (ISO Latin-1 with its line ends as newlines, as ICCCM
// has it) only when every character of the text has a Latin-1 form. Neither TEXT nor a bare
// text/plain: their encoding would be the reader's guess.
std::vector<ClipboardForm> ClipboardForms(const std::string& utf8);

}  // namespace linux_ws
