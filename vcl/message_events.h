// What a modal message does with what happens in its window.
#pragma once

#include "vcl/ws/window_system.h"

// A button, Enter, Esc or closing the window ends the message; Ctrl+C alone copies it as text
// to the clipboard and sounds the alert.
class MessageEvents : public ws::WindowEvents {
public:
    explicit MessageEvents(const ws::MessageSpec& message) : message_(message) {}
    bool Done() const { return done_; }

private:
    void OnKey(ws::Key key, unsigned modifiers) override;
    void OnButton(int) override { done_ = true; }
    void OnCloseRequest() override { done_ = true; }

    const ws::MessageSpec& message_;
    bool done_ = false;
};

// The message as Ctrl+C puts it on the clipboard: caption, text and buttons between divider
// lines, every line ended by CR LF.
AnsiString MessageCopyText(const ws::MessageSpec& message);
