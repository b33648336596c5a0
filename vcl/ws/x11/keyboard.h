// The X server's keyboard as an xkbcommon keymap (xkbcommon-x11), read at the first key and
// again when the server says the mapping changed, so that keys follow the same shortcut rule as
// on Wayland. A server without XKB gives no keymap: its core mapping is read then.
#pragma once

#include "vcl/ws/x11/xlib.h"

#include "vcl/ws/linux/shortcut_keys.h"

namespace x11 {

class Keyboard {
public:
    explicit Keyboard(Display* display) : display_(display) {}

    linux_ws::KeyInput Translate(const XKeyEvent& event);
    // The server's keymap changed (setxkbmap, another layout): read it again at the next key.
    void MappingChanged(const XMappingEvent& event);

private:
    void Load();

    Display* display_;
    linux_ws::XkbKeyboard xkb_;
    bool stale_ = true;
};

}  // namespace x11
