// The application's window: the program's one taskbar entry, with the title and the icon.
//
// It must be a real managed top-level window for a taskbar to list it, yet never be seen. It
// is a 1×1 frame-less black window at the screen's top-left corner (see-through under a
// compositor), below the warning screen,
// which is transient for it and so kept above it by the window manager (and mapped after it
// without one). An off-screen place does not hold: openbox moves a window mapped at (-50,-50)
// to (0,0). The warning screen and the messages leave the taskbar to it (SKIP_TASKBAR) and join
// its window group.
//
// The taskbar's minimize and restore arrive as WM_STATE changes; they are reported unless the
// program asked for them itself.
#pragma once

#include "vcl/ws/x11/toplevel.h"

namespace x11 {

class AppWindow : public Toplevel {
public:
    AppWindow(Connection& connection, WindowList& windows, ws::WindowEvents& events);

    void Show(ws::WindowState state) override;
    void HandleEvent(const XEvent& event) override;
};

}  // namespace x11
