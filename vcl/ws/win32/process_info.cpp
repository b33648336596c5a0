#include "vcl/ws/win32/process_info.h"

#include <string>

#include "vcl/ws/win32/text.h"
#include "vcl/ws/win32/win32_api.h"

namespace win32 {

AnsiString ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) return Ansi(std::wstring_view(path.data(), n));
        path.resize(path.size() * 2);  // truncated: long paths exceed MAX_PATH
    }
}

ws::ShowRequest LauncherShowRequest() {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    if (!(info.dwFlags & STARTF_USESHOWWINDOW)) return ws::ShowRequest::Default;
    switch (info.wShowWindow) {
        case SW_SHOWMAXIMIZED:
            return ws::ShowRequest::Maximized;
        case SW_SHOWMINNOACTIVE:
            return ws::ShowRequest::MinimizedNoActivate;
        default:
            return ws::ShowRequest::Default;
    }
}

}  // namespace win32
