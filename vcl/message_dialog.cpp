/*
 * Runs one message as a nested event loop: the window is created with this object as its event
 * receiver, and events dispatched by the loop set the flag that ends it. Ctrl+C leaves the flag
 * alone, so the loop goes on after plain text built from the spec has gone to the clipboard.
 */
#include "vcl/message_dialog.h"

#include "vcl/exceptions.h"
#include "vcl/forms.h"
#include "vcl/sysutils.h"

namespace {

class ModalMessage : private ws::WindowEvents {
public:
    explicit ModalMessage(const ws::DialogSpec& spec) : spec_(spec) {}

    void Run(ws::Window* owner) {
        ws::Backend& backend = Application->Backend();
        // Held for the whole loop and released when Run returns, while the object receiving its
        // events still exists.
        std::unique_ptr<ws::Window> window = backend.CreateDialog(spec_, owner, *this);
        while (!done_ && !Application->Terminated()) backend.WaitAndDispatch();
    }

private:
    void OnKey(ws::Key key, unsigned modifiers) override {
        try {
            // The modifiers must equal kControl exactly, so Ctrl+Shift+C copies nothing; Enter and
            // Esc count with any modifier.
            if (key == ws::Key::Enter || key == ws::Key::Escape) done_ = true;
            else if (key == ws::Key::C && modifiers == ws::kControl) Copy();
        } catch (...) {
            // A failed copy is reported here and the message stays open.
            Application->HandleException();
        }
    }
    void OnButton(int) override { done_ = true; }
    void OnCloseRequest() override { done_ = true; }

    void Copy() {
        Beep();
        if (!Application->Backend().SetClipboardText(MessageCopyText(spec_)))
            throw EClipboardException(AnsiString::FromUtf8("クリップボードを開くことができません"));
    }

    // Held by reference, so the spec must outlive the run.
    const ws::DialogSpec& spec_;
    bool done_ = false;
};

}  // namespace

void RunMessageDialog(const ws::DialogSpec& spec, ws::Window* owner) { ModalMessage(spec).Run(owner); }

AnsiString MessageCopyText(const ws::DialogSpec& spec) {
    const AnsiString divider("---------------------------\r\n");
    AnsiString buttons;
    for (const AnsiString& caption : spec.buttons) {
        std::string plain = caption.Bytes();
        std::erase(plain, '&');  // '&' marks the access key; it is never a trail byte
        buttons += AnsiString(plain + "   ");
    }
    return divider + spec.caption + "\r\n" + divider + spec.text + "\r\n" + divider + buttons + "\r\n" + divider;
}
