// Owners for the Windows handles this backend creates: each is released exactly once, when
// its owner goes.
#pragma once

#include <memory>
#include <type_traits>

#include "vcl/ws/win32/win32_api.h"

namespace win32 {

struct DestroyWindowFn {
    void operator()(HWND h) const { DestroyWindow(h); }
};
struct DeleteObjectFn {
    void operator()(HGDIOBJ h) const { DeleteObject(h); }
};
struct DeleteDcFn {
    void operator()(HDC h) const { DeleteDC(h); }
};
struct DestroyIconFn {
    void operator()(HICON h) const { DestroyIcon(h); }
};
struct GlobalFreeFn {
    void operator()(HGLOBAL h) const { GlobalFree(h); }
};

template <class Handle, class Free>
using Unique = std::unique_ptr<std::remove_pointer_t<Handle>, Free>;

using UniqueWindow = Unique<HWND, DestroyWindowFn>;
using UniqueFont = Unique<HFONT, DeleteObjectFn>;
using UniqueBitmap = Unique<HBITMAP, DeleteObjectFn>;
using UniqueDc = Unique<HDC, DeleteDcFn>;
using UniqueIcon = Unique<HICON, DestroyIconFn>;
using UniqueGlobal = Unique<HGLOBAL, GlobalFreeFn>;

// A GDI object selected into a device context for one scope.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() { SelectObject(dc_, previous_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A window's device context from GetDC, released with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

}  // namespace win32
