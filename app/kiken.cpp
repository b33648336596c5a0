// kiken: the program's entry.
#include "vcl/vcl.h"
#include "warning_screen/unit1.h"

void ProgramMain() {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
}
