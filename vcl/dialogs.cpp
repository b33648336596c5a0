#include "vcl/dialogs.h"

#include "vcl/forms.h"

void ShowMessage(const AnsiString& text) {
    TForm* owner = Application->MainForm();
    ws::DialogSpec spec{Application->Title(), text, ws::DialogIcon::None, {"OK"}, 0, false};
    Application->MessageDialog(spec, owner != nullptr ? &owner->Handle() : &Application->AppWindow());
}
