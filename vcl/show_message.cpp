/*
 * Shows a one-button message owned by the main form, or by the application window while there is
 * no main form.
 */
#include "vcl/show_message.h"

#include "vcl/application.h"

void ShowMessage(const AnsiString& text) {
    TForm* owner = Application->MainForm();
    ws::MessageSpec message{Application->Title(), text, ws::MessageIcon::None, {"OK"}, 0, false};
    Application->MessageDialog(message, owner != nullptr ? &owner->Handle() : &Application->AppWindow());
}
