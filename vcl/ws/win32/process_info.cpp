/*
 * Asks the system about the running process afresh on each call; ModulePath and ProgramName share
 * one UTF-16 path lookup, and only the former converts it to AnsiString.
 */
#include "vcl/ws/win32/process_info.h"

#include <string>

#include "vcl/ws/win32/text.h"
#include "vcl/ws/win32/win32_api.h"

namespace win32 {

namespace {

std::wstring WideModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A truncated call returns the full buffer size, so a smaller count means the path is
        // whole; a failed call returns 0 and gives an empty string.
        if (n < path.size()) return path.substr(0, n);
        path.resize(path.size() * 2);  // truncated: long paths exceed MAX_PATH
    }
}

}  // namespace

AnsiString ModulePath() { return Ansi(WideModulePath()); }

std::wstring ProgramName() {
    std::wstring name = WideModulePath();
    name.erase(0, name.find_last_of(L"\\/") + 1);
    // Only the last extension goes: a.b.exe gives a.b, and a leading dot stays.
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0) name.erase(dot);
    return name;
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
