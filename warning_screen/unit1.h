// The warning screen: its components, bound by name from unit1.dfm, and its one handler.
#pragma once

#include "vcl/vcl.h"

class TForm1 : public TForm {
public:
    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TTimer* Timer1 = nullptr;
    void Timer1Timer(TObject* Sender);

    using TForm::TForm;
    const char* ClassName() const override { return "TForm1"; }
    Published Publish() override;
};

extern TForm1* Form1;
