// What a modal message does with what happens in its window.
#pragma once

#include "vcl/ws/window_system.h"

// A button, Enter, Esc or closing the window ends the message; Ctrl+C alone copies it as text
// to the clipboard and sounds the alert. Keys and buttons count only while the message takes
// input (not from behind another message); minimizing it minimizes the program.
class MessageEvents : public ws::WindowEvents {
public:
    explicit MessageEvents(const ws::MessageSpec& message) : message_(message) {}
    // The message's window, once made.
    void Attach(const ws::Window* window) { window_ = window; }
    bool Done() const { return done_; }

private:
    void OnKey(ws::Key key, unsigned modifiers) override;
    void OnButton(int) override;
    void OnCloseRequest() override { done_ = true; }
    void OnMinimize() override;
    void OnRestore() override;

    const ws::MessageSpec& message_;
    const ws::Window* window_ = nullptr;
    bool done_ = false;
};

// The message as Ctrl+C puts it on the clipboard: caption, text and buttons between divider
// lines, every line ended by CR LF.
AnsiString MessageCopyText(const ws::MessageSpec& message);
