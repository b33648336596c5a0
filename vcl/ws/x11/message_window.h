// A modal message window: the text in the message font, an optional error sign and a row of
// push buttons, the default one focused. It paints itself; presses go to the core.
#pragma once

#include "vcl/ws/drawn_message/drawn_message.h"
#include "vcl/ws/x11/fonts.h"
#include "vcl/ws/x11/painted_window.h"

namespace x11 {

class MessageWindow : public PaintedWindow {
public:
    // Shown at once, centred with its frame on the warning screen's monitor (or the primary
    // one); it asks for the keyboard each time it is mapped.
    MessageWindow(Connection& connection, WindowList& windows, FontCache& fonts,
                  const ws::MessageSpec& message, Toplevel* owner, ::Window group, ws::WindowEvents& events);

    void Show(ws::WindowState state) override;
    void HandleEvent(const XEvent& event) override;
    void OnKey(const linux_ws::KeyInput& key) override { message_.OnKey(key); }
    drawn_message::DrawnMessage& message() { return message_; }

private:
    void CentreFrame();
    void PaintBuffer() override;

    FontCache& fonts_;
    ws::Rect monitor_;
    drawn_message::DrawnMessage message_;
    ws::Rect place_;  // the window's own place, inside the frame
};

}  // namespace x11
