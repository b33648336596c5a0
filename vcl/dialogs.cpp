/*
 * Shows a message with a single OK button, owned by the main form or, without one, by the taskbar
 * entry's window.
 */
#include "vcl/dialogs.h"

#include "vcl/forms.h"

void ShowMessage(const AnsiString& text) {
    TForm* owner = Application->MainForm();
    ws::DialogSpec message{Application->Title(), text, ws::DialogIcon::None, {"OK"}, 0, false};
    Application->MessageDialog(message, owner != nullptr ? &owner->Handle() : &Application->AppWindow());
}
