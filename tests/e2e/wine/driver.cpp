// Looks at and acts on kiken's windows from a second Windows process, for tests/e2e/wine/run.
// Each command prints lines of `key=value` fields (text as UTF-8, bytes as hex), each line
// starting with "@ " so that it stands apart from what Wine itself prints, and exits 0; or it
// prints a reason on stderr and exits 2.
//
//   windows                      every visible or owning top-level window with a caption
//   children HWND                the window's child controls
//   post HWND MESSAGE WPARAM     PostMessageW (numbers in decimal or 0x hex)
//   keys HWND KEY...             brings the window to the front and types with SendInput:
//                                return, escape or ctrl+c
//   click HWND                   a left click in the middle of the window, with SendInput
//   clipboard                    CF_TEXT bytes, CF_UNICODETEXT as UTF-8, CF_LOCALE
//   start EXE SHOW               CreateProcessW with STARTF_USESHOWWINDOW; waits; exit=CODE
//   metrics FACE HEIGHT          pixels per inch, the height of "0" in CreateFontW(FACE) and
//                                the face the font mapper chose
//   face EXE FAMILY HEIGHT TEXT  the built-in face of EXE (its FALLBACKFACE resource), made
//                                available to the driver alone: the font of FAMILY at HEIGHT,
//                                its ascent and descent, and the extent of TEXT in it
//   accessible HWND              the window's accessible objects, as one JSON object
//   press HWND                   the default action of a control, such as a button
//                                (these two print "@ " and JSON; see accessible.h)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "accessible.h"
#include "output.h"

namespace {

using driver::Fail;
using driver::Hex;
using driver::Utf8;

std::wstring Text(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256];
    int n = GetClassNameW(hwnd, name, 256);
    return std::wstring(name, static_cast<std::size_t>(n > 0 ? n : 0));
}

unsigned long long Number(const wchar_t* text) { return std::wcstoull(text, nullptr, 0); }
HWND Window(const wchar_t* text) { return reinterpret_cast<HWND>(static_cast<UINT_PTR>(Number(text))); }

void PrintWindow(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    BYTE alpha = 0;
    DWORD flags = 0;
    COLORREF key = 0;
    const bool layered = GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    std::printf(
        "@ hwnd=%#llx owner=%#llx pid=%lu class=%s style=%#lx exstyle=%#lx visible=%d zoomed=%d iconic=%d "
        "enabled=%d rect=%ld,%ld,%ld,%ld alpha=%d text=%s\n",
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hwnd)),
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(GetWindow(hwnd, GW_OWNER))), pid,
        Utf8(ClassOf(hwnd)).c_str(), static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_STYLE)),
        static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_EXSTYLE)), IsWindowVisible(hwnd) ? 1 : 0,
        IsZoomed(hwnd) ? 1 : 0, IsIconic(hwnd) ? 1 : 0, IsWindowEnabled(hwnd) ? 1 : 0, r.left, r.top, r.right,
        r.bottom, layered && (flags & LWA_ALPHA) ? alpha : -1, Utf8(Text(hwnd)).c_str());
}

BOOL CALLBACK EachTopLevel(HWND hwnd, LPARAM) {
    if (GetWindowTextLengthW(hwnd) > 0) PrintWindow(hwnd);
    return TRUE;
}

void Children(HWND parent) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        std::printf("@ hwnd=%#llx id=%d class=%s style=%#lx rect=%ld,%ld,%ld,%ld text=%s\n",
                    static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(child)), GetDlgCtrlID(child),
                    Utf8(ClassOf(child)).c_str(),
                    static_cast<unsigned long>(GetWindowLongW(child, GWL_STYLE)), r.left, r.top, r.right,
                    r.bottom, Utf8(Text(child)).c_str());
    }
}

INPUT Key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void Keys(HWND hwnd, int count, wchar_t** names) {
    SetForegroundWindow(hwnd);
    Sleep(200);
    for (int i = 0; i < count; ++i) {
        const std::wstring name = names[i];
        std::vector<INPUT> inputs;
        if (name == L"return" || name == L"escape") {
            const WORD vk = name == L"return" ? VK_RETURN : VK_ESCAPE;
            inputs = {Key(vk, false), Key(vk, true)};
        } else if (name == L"ctrl+c") {
            inputs = {Key(VK_CONTROL, false), Key('C', false), Key('C', true), Key(VK_CONTROL, true)};
        } else {
            Fail("unknown key");
        }
        if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
            Fail("SendInput failed");
        Sleep(100);
    }
}

void Click(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    SetForegroundWindow(GetAncestor(hwnd, GA_ROOT));
    Sleep(200);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Sleep(100);
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    if (SendInput(2, inputs, sizeof(INPUT)) != 2) Fail("SendInput failed");
}

void Clipboard() {
    if (!OpenClipboard(nullptr)) Fail("cannot open the clipboard");
    if (HANDLE text = GetClipboardData(CF_TEXT)) {
        const char* bytes = static_cast<const char*>(GlobalLock(text));
        std::printf("@ text=%s\n", Hex(bytes, std::strlen(bytes)).c_str());
        GlobalUnlock(text);
    }
    if (HANDLE unicode = GetClipboardData(CF_UNICODETEXT)) {
        const wchar_t* chars = static_cast<const wchar_t*>(GlobalLock(unicode));
        const std::string utf8 = Utf8(chars);
        std::printf("@ unicode=%s\n", Hex(utf8.data(), utf8.size()).c_str());
        GlobalUnlock(unicode);
    }
    if (HANDLE locale = GetClipboardData(CF_LOCALE)) {
        std::printf("@ locale=%#lx\n",
                    static_cast<unsigned long>(*static_cast<const LCID*>(GlobalLock(locale))));
        GlobalUnlock(locale);
    }
    CloseClipboard();
}

void Start(const wchar_t* exe, WORD show) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + std::wstring(exe) + L"\"";
    if (!CreateProcessW(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        Fail("CreateProcessW failed");
    std::printf("@ started=%lu\n", process.dwProcessId);
    std::fflush(stdout);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    std::printf("@ exit=%lu\n", code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// A font of the face at the height, selected into a memory DC for as long as this lives.
class FontInDc {
public:
    FontInDc(const wchar_t* face, int height, BYTE charset)
        : dc_(CreateCompatibleDC(nullptr)),
          font_(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face)),
          old_(SelectObject(dc_, font_)) {}
    ~FontInDc() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    FontInDc(const FontInDc&) = delete;
    FontInDc& operator=(const FontInDc&) = delete;

    HDC dc() const { return dc_; }
    // The face the font mapper chose, as UTF-8.
    std::string Face() const {
        wchar_t actual[LF_FACESIZE] = L"";
        GetTextFaceW(dc_, LF_FACESIZE, actual);
        return Utf8(actual);
    }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

void Metrics(const wchar_t* face, int height) {
    const FontInDc font(face, height, SHIFTJIS_CHARSET);
    SIZE zero{};
    GetTextExtentPoint32W(font.dc(), L"0", 1, &zero);
    std::printf("@ ppi=%d zero=%ldx%ld face=%s\n", GetDeviceCaps(font.dc(), LOGPIXELSY), zero.cx, zero.cy,
                font.Face().c_str());
}

void BuiltInFace(const wchar_t* exe, const wchar_t* family, int height, const wchar_t* text) {
    HMODULE module = LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC info =
        module ? FindResourceW(module, L"FALLBACKFACE", MAKEINTRESOURCEW(10)) : nullptr;  // RT_RCDATA
    HGLOBAL data = info ? LoadResource(module, info) : nullptr;
    DWORD faces = 0;
    if (!data || !AddFontMemResourceEx(LockResource(data), SizeofResource(module, info), nullptr, &faces))
        Fail("no built-in face in the executable");
    const FontInDc font(family, height, DEFAULT_CHARSET);
    TEXTMETRICW metrics{};
    GetTextMetricsW(font.dc(), &metrics);
    SIZE extent{};
    GetTextExtentPoint32W(font.dc(), text, static_cast<int>(std::wcslen(text)), &extent);
    std::printf("@ ascent=%ld descent=%ld extent=%ldx%ld face=%s\n", metrics.tmAscent, metrics.tmDescent,
                extent.cx, extent.cy, font.Face().c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"windows")
        EnumWindows(EachTopLevel, 0);
    else if (command == L"children" && argc == 3)
        Children(Window(argv[2]));
    else if (command == L"post" && argc == 5) {
        if (!PostMessageW(Window(argv[2]), static_cast<UINT>(Number(argv[3])), Number(argv[4]), 0))
            Fail("PostMessageW failed");
    } else if (command == L"keys" && argc >= 4)
        Keys(Window(argv[2]), argc - 3, argv + 3);
    else if (command == L"click" && argc == 3)
        Click(Window(argv[2]));
    else if (command == L"clipboard")
        Clipboard();
    else if (command == L"start" && argc == 4)
        Start(argv[2], static_cast<WORD>(Number(argv[3])));
    else if (command == L"metrics" && argc == 4)
        Metrics(argv[2], static_cast<int>(Number(argv[3])));
    else if (command == L"face" && argc == 6)
        BuiltInFace(argv[2], argv[3], static_cast<int>(Number(argv[4])), argv[5]);
    else if (command == L"accessible" && argc == 3)
        driver::PrintAccessible(Window(argv[2]));
    else if (command == L"press" && argc == 3)
        driver::Press(Window(argv[2]));
    else
        Fail(
            "usage: driver windows | children HWND | post HWND MSG WPARAM | keys HWND KEY... | click HWND | "
            "clipboard | start EXE SHOW | metrics FACE HEIGHT | face EXE FAMILY HEIGHT TEXT | "
            "accessible HWND | press HWND");
    std::fflush(stdout);
    return 0;
}
