/*
 * Builds a message dialog from standard Windows controls and turns what the user does with it into
 * events for the core. The constructor creates an empty window, then measures the text and
 * captions, places the controls and sizes the window around them, and only then shows it.
 * Afterwards keys arrive through PreTranslate, and clicks and close requests through OnMessage.
 * Neither closes the dialog itself: the window lives until its owner destroys the object.
 */
#include "vcl/ws/win32/message_window.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "vcl/ws/win32/text.h"

namespace win32 {

namespace {

// A button's id is this plus its index in the message's list, so a click can be traced back to the
// index; the icon and text use -1.
constexpr int kFirstButtonId = 100;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
// The text is measured with these flags and shown by a static control with matching styles.
// DT_NOPREFIX keeps an ampersand as a plain character, and DT_EDITCONTROL breaks lines as an edit
// control does.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL;

UniqueFont MessageFont(const BuiltInFace& builtIn) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
        // Systems before Vista know the structure without its last field.
        metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
        // The shorter size still covers lfMessageFont, which lies before the field left out.
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    }
    return builtIn.CreateFont(metrics.lfMessageFont);
}

MONITORINFO MonitorOf(HWND owner) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // Without an owner the dialog goes to the primary monitor, the one that holds the point (0,
    // 0).
    HMONITOR handle = owner != nullptr ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                                       : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    GetMonitorInfoW(handle, &monitor);
    return monitor;
}

std::optional<ws::Key> ToKey(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_RETURN:
            return ws::Key::Enter;
        case VK_ESCAPE:
            return ws::Key::Escape;
        case 'C':
            return ws::Key::C;
        default:
            return std::nullopt;
    }
}

unsigned Modifiers() {
    // The high bit of the result means the key is down, which makes the SHORT negative.
    // GetKeyState answers for the moment of the message being handled, not for the moment of the
    // call.
    auto down = [](int key) { return GetKeyState(key) < 0; };
    unsigned modifiers = ws::kNoModifier;
    if (down(VK_SHIFT)) modifiers |= ws::kShift;
    if (down(VK_CONTROL)) modifiers |= ws::kControl;
    if (down(VK_MENU)) modifiers |= ws::kAlt;
    if (down(VK_LWIN) || down(VK_RWIN)) modifiers |= ws::kSuper;
    return modifiers;
}

}  // namespace

void MessageWindow::RegisterWindowClass() {
    // Windows takes a system colour number plus one in place of a brush, and such a brush is not
    // to be deleted.
    NativeWindow::RegisterWindowClass(kKind, reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1));
}

MessageWindow::MessageWindow(const ws::MessageSpec& message, HWND owner, const BuiltInFace& builtIn,
                             ws::WindowEvents& events)
    : NativeWindow(events), font_(MessageFont(builtIn)) {
    // The window has to exist before Layout, which measures on its DC and makes it the parent of
    // the controls. It stays hidden and without a size until Layout has placed it.
    Create(kKind, message.caption, kStyle, kExStyle, owner);
    Layout(message, owner);
    ShowWindow(Hwnd(), SW_SHOWNORMAL);
    SetForegroundWindow(Hwnd());
    // Comes after Layout, which sets defaultButton_. With no buttons that is null, and SetFocus
    // then leaves no window with the focus.
    SetFocus(defaultButton_);
    if (message.icon == ws::MessageIcon::Error) MessageBeep(MB_ICONHAND);
}

// The controls hold font_ until they go with the window, and members go before the base.
MessageWindow::~MessageWindow() { DestroyNative(); }

HWND MessageWindow::AddChild(const wchar_t* className, const std::wstring& text, DWORD style,
                             const RECT& rect, int id) {
    // For a child window the menu parameter carries the control's id, which comes back in
    // WM_COMMAND.
    HWND child = CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, rect.left,
                                 rect.top, rect.right - rect.left, rect.bottom - rect.top, Hwnd(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                 nullptr);
    // The control only borrows the font. FALSE asks for no redraw, as the dialog is not shown yet.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return child;
}

// Sizes in pixels at 96 pixels per inch, scaled for the display.
void MessageWindow::Layout(const ws::MessageSpec& message, HWND owner) {
    WindowDc dc(Hwnd());
    const int ppi = GetDeviceCaps(dc.Get(), LOGPIXELSY);
    // At 144 pixels per inch px(12) gives 18; MulDiv rounds to the nearest pixel.
    auto px = [ppi](int at96) { return MulDiv(at96, ppi, 96); };
    const MONITORINFO monitor = MonitorOf(owner);
    const int screenWidth = monitor.rcMonitor.right - monitor.rcMonitor.left;

    // The message font has to be selected before anything is measured, or the sizes would be those
    // of the DC's default font.
    Selection font(dc.Get(), font_.get());
    const std::wstring text = Wide(message.text);
    // Half the screen is the width to wrap at. DT_CALCRECT draws nothing and sets right and bottom
    // to the room the text takes, so short text gives a narrow dialog.
    RECT textRect{0, 0, screenWidth / 2, 0};
    DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &textRect, kTextFormat | DT_CALCRECT);

    const int margin = px(12);
    const bool hasIcon = message.icon == ws::MessageIcon::Error;
    const int iconSize = hasIcon ? GetSystemMetrics(SM_CXICON) : 0;
    const int textLeft = margin + (hasIcon ? iconSize + margin : 0);
    const int bodyHeight = std::max<int>(textRect.bottom, iconSize);

    // One width serves the whole row: the widest caption plus padding, but at least 88 pixels at
    // 96 per inch.
    int buttonWidth = px(88);
    for (const AnsiString& caption : message.buttons) {
        const std::wstring wide = Wide(caption);
        SIZE extent{};
        GetTextExtentPoint32W(dc.Get(), wide.c_str(), static_cast<int>(wide.size()), &extent);
        buttonWidth = std::max<int>(buttonWidth, extent.cx + px(24));
    }
    const int buttonHeight = px(26), buttonGap = px(8);
    const int buttonCount = static_cast<int>(message.buttons.size());
    // Two buttons of 88 with a gap of 8 make 184. The std::max keeps the gap count from going to
    // -1 when there are no buttons.
    const int rowWidth = buttonCount * buttonWidth + std::max(0, buttonCount - 1) * buttonGap;

    // The wider of the text line and the button row decides, so a short text under several buttons
    // still leaves room for them.
    const int clientWidth = std::max<int>(textLeft + textRect.right + margin, rowWidth + 2 * margin);
    const int buttonTop = margin + bodyHeight + margin;
    const int clientHeight = buttonTop + buttonHeight + margin;

    if (hasIcon) {
        HWND icon =
            AddChild(L"STATIC", L"", SS_ICON, {margin, margin, margin + iconSize, margin + iconSize}, -1);
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);
    }
    // Centres the text beside a taller icon: with a margin of 12, an icon of 32 and text 16 high,
    // it starts at 20.
    const int textTop = margin + (bodyHeight - textRect.bottom) / 2;
    AddChild(L"STATIC", text, SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL,
             {textLeft, textTop, textLeft + textRect.right, textTop + textRect.bottom}, -1);
    int left = (clientWidth - rowWidth) / 2;
    for (int i = 0; i < buttonCount; ++i) {
        const bool isDefault = i == message.defaultButton;
        HWND button =
            AddChild(L"BUTTON", Wide(message.buttons[static_cast<std::size_t>(i)]),
                     WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                     {left, buttonTop, left + buttonWidth, buttonTop + buttonHeight}, kFirstButtonId + i);
        buttons_.push_back(button);
        // The first button stands in until the chosen one comes along, and remains if
        // defaultButton matches no index.
        if (isDefault || defaultButton_ == nullptr) defaultButton_ = button;
        left += buttonWidth + buttonGap;
    }

    // So far the sizes are those of the client area; this adds the caption and borders. The styles
    // must be the ones the window was created with.
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    const RECT& work = monitor.rcWork;
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Centred in the work area, which leaves out the taskbar, while the text width above was taken
    // from the whole monitor.
    SetWindowPos(Hwnd(), nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

bool MessageWindow::PreTranslate(const MSG& msg) {
    // Key presses made with Alt alone arrive as WM_SYSKEYDOWN, so they are not taken here.
    if (msg.message != WM_KEYDOWN) return false;
    const std::optional<ws::Key> key = ToKey(msg.wParam);
    if (!key) return false;
    events_.OnKey(*key, Modifiers());
    // True tells the caller that the key is used up; other keys, Tab among them, return false.
    return true;
}

LRESULT MessageWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // Both bounds are checked before the subtraction: with two buttons the ids 100 and 101
            // pass and report 0 and 1.
            if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= kFirstButtonId &&
                LOWORD(wParam) < kFirstButtonId + buttons_.size()) {
                events_.OnButton(LOWORD(wParam) - kFirstButtonId);
                return 0;
            }
            break;
        case WM_ACTIVATE:
            // Coming back to the dialog puts the focus back on its button.
            if (LOWORD(wParam) != WA_INACTIVE && defaultButton_ != nullptr) {
                SetFocus(defaultButton_);
                return 0;
            }
            break;
        case WM_CLOSE:
            // Passing this on to the default handling would destroy the window before the core had
            // decided.
            events_.OnCloseRequest();
            return 0;
    }
    return NativeWindow::OnMessage(message, wParam, lParam);
}

}  // namespace win32
