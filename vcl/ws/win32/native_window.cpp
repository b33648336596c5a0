#include "vcl/ws/win32/native_window.h"

#include <stdexcept>

#include "vcl/ws/win32/icon.h"
#include "vcl/ws/win32/process_info.h"
#include "vcl/ws/win32/text.h"

namespace win32 {

namespace {

constexpr wchar_t kOwnerProperty[] = L"vcl.NativeWindow";

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

using SetLayeredWindowAttributesFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

// Looked up at run time: systems without layered windows show the window opaque.
SetLayeredWindowAttributesFn LayeredWindowAttributesSetter() {
    static const auto setter = reinterpret_cast<SetLayeredWindowAttributesFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetLayeredWindowAttributes")));
    return setter;
}

// The window's restored place is kept in workspace coordinates: relative to the work area.
RECT ToWorkspace(RECT rect) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTOPRIMARY), &monitor);
    OffsetRect(&rect, monitor.rcMonitor.left - monitor.rcWork.left,
               monitor.rcMonitor.top - monitor.rcWork.top);
    return rect;
}

}  // namespace

NativeWindow* NativeWindow::From(HWND hwnd) {
    return hwnd == nullptr ? nullptr : static_cast<NativeWindow*>(GetPropW(hwnd, kOwnerProperty));
}

std::wstring NativeWindow::ClassName(const wchar_t* kind) {
    // Class names hold at most 256 characters; a file name may have 255.
    static const std::wstring program = ProgramName().substr(0, 200);
    return program + L"." + kind;
}

void NativeWindow::RegisterWindowClass(const wchar_t* kind, HBRUSH background) {
    const std::wstring name = ClassName(kind);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name.c_str();
    if (RegisterClassExW(&wc) == 0) throw std::runtime_error("cannot register the program's window classes");
}

NativeWindow::~NativeWindow() { DestroyNative(); }

void NativeWindow::DestroyNative() {
    // From here on the window's last messages go to the system's default handling.
    if (hwnd_) RemovePropW(hwnd_.get(), kOwnerProperty);
    hwnd_.reset();
}

void NativeWindow::Create(const wchar_t* kind, const AnsiString& text, DWORD style, DWORD exStyle,
                          HWND owner) {
    HWND hwnd = CreateWindowExW(exStyle, ClassName(kind).c_str(), Wide(text).c_str(), style, 0, 0, 0, 0,
                                owner, nullptr, Instance(), this);
    if (hwnd == nullptr) {
        hwnd_.release();  // the system has destroyed what it began to create
        throw std::runtime_error("cannot create a window");
    }
}

LRESULT CALLBACK NativeWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetPropW(hwnd, kOwnerProperty, self);
        self->hwnd_.reset(hwnd);  // from now on owned, and known to the messages of its creation
    }
    if (NativeWindow* self = From(hwnd)) return self->OnMessage(message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT NativeWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(Hwnd(), message, wParam, lParam);
}

void NativeWindow::SetCaption(const AnsiString& caption) { SetWindowTextW(Hwnd(), Wide(caption).c_str()); }

void NativeWindow::SetIcon(const ws::Image& icon) {
    bigIcon_ = CreateIconFromImage(icon, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    smallIcon_ = CreateIconFromImage(icon, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    SendMessageW(Hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
    SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
}

// Sets the restored place without changing the state the window is in.
void NativeWindow::SetBounds(const ws::Rect& bounds) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(Hwnd(), &placement);
    placement.flags = 0;
    placement.rcNormalPosition = ToWorkspace({bounds.left, bounds.top, bounds.Right(), bounds.Bottom()});
    if (!IsWindowVisible(Hwnd()))
        placement.showCmd = SW_HIDE;
    else if (IsIconic(Hwnd()))
        placement.showCmd = SW_SHOWMINNOACTIVE;
    else if (IsZoomed(Hwnd()))
        placement.showCmd = SW_SHOWMAXIMIZED;
    else
        placement.showCmd = SW_SHOWNOACTIVATE;
    SetWindowPlacement(Hwnd(), &placement);
}

void NativeWindow::Show(ws::WindowState state) {
    switch (state) {
        case ws::WindowState::Hidden:
            ShowWindow(Hwnd(), SW_HIDE);
            break;
        case ws::WindowState::Normal:
            ShowWindow(Hwnd(), SW_SHOWNORMAL);
            break;
        case ws::WindowState::Maximized:
            ShowWindow(Hwnd(), SW_SHOWMAXIMIZED);
            break;
        // Shown minimized at once it takes no activation; minimized from view it hands it on.
        case ws::WindowState::Minimized:
            ShowWindow(Hwnd(), IsWindowVisible(Hwnd()) ? SW_MINIMIZE : SW_SHOWMINNOACTIVE);
            break;
    }
}

// NOTE: a layered window draws more slowly, so an opaque one is not layered.
void NativeWindow::SetOpacity(std::uint8_t alpha) {
    const SetLayeredWindowAttributesFn setLayered = LayeredWindowAttributesSetter();
    const LONG_PTR exStyle = GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE);
    if (alpha == 255 || setLayered == nullptr) {
        SetWindowLongPtrW(Hwnd(), GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
        return;
    }
    SetWindowLongPtrW(Hwnd(), GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    setLayered(Hwnd(), 0, alpha, LWA_ALPHA);
}

void NativeWindow::SetEnabled(bool enabled) { EnableWindow(Hwnd(), enabled ? TRUE : FALSE); }

void NativeWindow::Invalidate(const ws::Rect& rect) {
    const RECT r{rect.left, rect.top, rect.Right(), rect.Bottom()};
    InvalidateRect(Hwnd(), &r, FALSE);
}

}  // namespace win32
