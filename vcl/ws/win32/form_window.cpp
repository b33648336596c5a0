/*
 * Paints a form and passes close requests to the core. Each WM_PAINT builds a fresh back buffer of
 * the client area's size, lets the core draw on it through a canvas and copies the result to the
 * window.
 */
#include "vcl/ws/win32/form_window.h"

#include "vcl/ws/win32/canvas.h"

namespace win32 {

void FormWindow::RegisterWindowClass() {
    NativeWindow::RegisterWindowClass(kKind, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

FormWindow::FormWindow(HWND owner, ws::WindowEvents& events) : NativeWindow(events) {
    Create(kKind, AnsiString(), WS_POPUP | WS_CLIPCHILDREN, 0, owner);
}

LRESULT FormWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return TRUE;  // the paint covers every pixel
        case WM_PAINT:
            Paint();
            return 0;
        case WM_CLOSE:
            // The default handling would destroy the window here; whether it closes is left to the
            // core.
            events_.OnCloseRequest();
            return 0;
        default:
            return NativeWindow::OnMessage(message, wParam, lParam);
    }
}

void FormWindow::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Hwnd(), &ps);
    RECT client;
    GetClientRect(Hwnd(), &client);
    BackBuffer buffer(dc, {client.right, client.bottom});
    if (buffer.Valid()) {
        // Only the part waiting to be repainted is drawn: a tick changes the counter alone.
        const RECT& r = ps.rcPaint;
        // This clip holds back GDI calls only. Images written straight to the pixels pass it, and
        // the bounds of the BitBlt keep them off the window.
        IntersectClipRect(buffer.Dc(), r.left, r.top, r.right, r.bottom);
        GdiCanvas canvas(buffer);
        events_.OnPaint(canvas);
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, buffer.Dc(), r.left, r.top, SRCCOPY);
    }
    // BeginPaint has to be paired with this call even when the buffer could not be made.
    EndPaint(Hwnd(), &ps);
}

}  // namespace win32
