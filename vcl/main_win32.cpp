// The process entry of a Windows GUI program.
#include <windows.h>

#include <stdexcept>

#include "vcl/program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        std::unique_ptr<ws::Backend> backend = ws::Backend::Open();
        return ExecuteProgram(*backend);
    } catch (const std::exception& e) {
        MessageBoxA(nullptr, e.what(), nullptr, MB_ICONERROR | MB_OK);
        return 1;
    }
}
