// The process entry of a Windows GUI program.
#include <stdexcept>

#include "vcl/program.h"
#include "vcl/ws/win32/text.h"
#include "vcl/ws/win32/win32_api.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        std::unique_ptr<ws::Backend> backend = ws::Backend::Open();
        return ExecuteProgram(*backend);
    } catch (const std::exception& e) {
        // Leaving the try block has already destroyed the backend, so the box has no owner window;
        // the null title gives the system's default error caption.
        MessageBoxW(nullptr, win32::Wide(AnsiString(e.what())).c_str(), nullptr, MB_ICONERROR | MB_OK);
        return 1;
    }
}
