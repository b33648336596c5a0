/*
 * Turns events in a message window into a finished flag, a clipboard copy, or minimizing and
 * restoring the whole application. Keys and buttons are first checked against the window given to
 * Attach, while a close request ends the message without that check. The loop's owner learns the
 * result through Done.
 */
#include "vcl/message_events.h"

#include "vcl/application.h"
#include "vcl/exceptions.h"
#include "vcl/sysutils.h"

void MessageEvents::OnKey(ws::Key key, unsigned modifiers) {
    if (!Application->TakesInput(window_)) return;
    try {
        if (key == ws::Key::Enter || key == ws::Key::Escape) {
            done_ = true;
        } else if (key == ws::Key::C && modifiers == ws::kControl) {
            // The alert comes before the copy, so it sounds even when the clipboard refuses the
            // text.
            Beep();
            if (!Application->Backend().SetClipboardText(MessageCopyText(message_)))
                throw EClipboardException(AnsiString::FromUtf8("クリップボードを開くことができません"));
        }
    } catch (...) {
        Application->HandleException();
    }
}

void MessageEvents::OnButton(int) {
    if (Application->TakesInput(window_)) done_ = true;
}

void MessageEvents::OnMinimize() { Application->Minimize(); }
void MessageEvents::OnRestore() { Application->Restore(); }

AnsiString MessageCopyText(const ws::MessageSpec& message) {
    const AnsiString divider("---------------------------\r\n");
    AnsiString buttons;
    for (const AnsiString& caption : message.buttons) {
        std::string plain = caption.Bytes();
        std::erase(plain, '&');  // '&' marks the access key; it is never a trail byte
        buttons += AnsiString(plain + "   ");
    }
    return divider + message.caption + "\r\n" + divider + message.text + "\r\n" + divider + buttons + "\r\n" +
           divider;
}
