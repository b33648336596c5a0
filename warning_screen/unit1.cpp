#include "warning_screen/unit1.h"

TForm1* Form1 = nullptr;

Published TForm1::Publish() {
    return {{Field("Image1", Image1), Field("Label1", Label1), Field("Label2", Label2),
             Field("Label3", Label3), Field("Label4", Label4), Field("Label5", Label5),
             Field("Label6", Label6), Field("Label7", Label7), Field("Timer1", Timer1)},
            {Method("Timer1Timer", this, &TForm1::Timer1Timer)}};
}

// "残念！時間切れ！ハードディスクを完全に破壊しました。" in code page 932.
static const char kTimeIsUp[] =
    "\x8E\x63\x94\x4F\x81\x49\x8E\x9E\x8A\xD4\x90\xD8\x82\xEA\x81\x49\x83\x6E\x81\x5B\x83\x68\x83\x66\x83\x42"
    "\x83\x58"
    "\x83\x4E\x82\xF0\x8A\xAE\x91\x53\x82\xC9\x94\x6A\x89\xF3\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
static_assert(sizeof kTimeIsUp - 1 == 52);

// One second of the countdown; the counter's caption is the only store of the seconds left.
void TForm1::Timer1Timer(TObject* /*Sender*/) {
    Beep();
    Label5->SetCaption(IntToStr(StrToInt(Label5->Caption()) - 1));
    if (Label5->Caption() == "0") {
        Timer1->SetEnabled(false);
        ShowMessage(kTimeIsUp);
        Form1->Close();
    }
}
