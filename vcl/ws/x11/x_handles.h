// Owners of X resources: each frees its resource when it goes, so none outlives its use.
#pragma once

#include "vcl/ws/x11/xlib.h"

#include <utility>

namespace x11 {

// A server-side resource named by an XID, freed by `Free`.
template <int (*Free)(Display*, XID)>
class Xid {
public:
    Xid() = default;
    Xid(Display* display, XID id) : display_(display), id_(id) {}
    // The source is left holding None, so its destructor frees nothing and the resource keeps
    // exactly one owner. Declaring the moves also rules out copying.
    Xid(Xid&& other) noexcept : display_(other.display_), id_(std::exchange(other.id_, None)) {}
    Xid& operator=(Xid&& other) noexcept {
        // Without this check a self-move would free the resource and then keep its dead id.
        if (this != &other) {
            // The old resource must go first, while its display and id are still held here;
            // overwriting them would leak it.
            Reset();
            display_ = other.display_;
            id_ = std::exchange(other.id_, None);
        }
        return *this;
    }
    ~Xid() { Reset(); }

    XID get() const { return id_; }
    // Forgets a resource that is already gone.
    void Release() { id_ = None; }
    void Reset() {
        // A default-made handle has a null display, but its id is None, so the display is never
        // used.
        if (id_ != None) Free(display_, id_);
        // Cleared so that a later Reset, or the destructor, does not free the same id twice.
        id_ = None;
    }

private:
    Display* display_ = nullptr;
    XID id_ = None;
};

using WindowHandle = Xid<XDestroyWindow>;
using PixmapHandle = Xid<XFreePixmap>;

// Has no empty state and cannot be copied or moved, so the destructor frees without a check. The
// display must still be open then.
class GcHandle {
public:
    GcHandle(Display* display, Drawable drawable)
        : display_(display), gc_(XCreateGC(display, drawable, 0, nullptr)) {}
    GcHandle(const GcHandle&) = delete;
    GcHandle& operator=(const GcHandle&) = delete;
    ~GcHandle() { XFreeGC(display_, gc_); }
    GC get() const { return gc_; }

private:
    Display* display_;
    GC gc_;
};

class XftDrawHandle {
public:
    XftDrawHandle() = default;
    explicit XftDrawHandle(XftDraw* draw) : draw_(draw) {}
    XftDrawHandle(XftDrawHandle&& other) noexcept : draw_(std::exchange(other.draw_, nullptr)) {}
    XftDrawHandle& operator=(XftDrawHandle&& other) noexcept {
        // The former draw passes to the source and is destroyed with it; a self-move changes
        // nothing.
        std::swap(draw_, other.draw_);
        return *this;
    }
    ~XftDrawHandle() {
        if (draw_ != nullptr) XftDrawDestroy(draw_);
    }
    XftDraw* get() const { return draw_; }

private:
    XftDraw* draw_ = nullptr;
};

// A region of pixels; Xlib keeps it on the client.
class RegionHandle {
public:
    RegionHandle() : region_(XCreateRegion()) {}
    RegionHandle(const RegionHandle&) = delete;
    RegionHandle& operator=(const RegionHandle&) = delete;
    ~RegionHandle() { XDestroyRegion(region_); }
    Region get() const { return region_; }
    bool empty() const { return XEmptyRegion(region_) != 0; }
    void Add(int x, int y, int width, int height) {
        // XRectangle has 16-bit fields: x and y must lie in -32768..32767, width and height in
        // 0..65535.
        XRectangle rect{static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(width),
                        static_cast<unsigned short>(height)};
        XUnionRectWithRegion(&rect, region_, region_);
    }
    // A region minus itself is empty, and the Region that get() returned stays valid.
    void Clear() { XSubtractRegion(region_, region_, region_); }

private:
    Region region_;
};

// An Xft colour for 0x00RRGGBB, opaque.
class XftColorHandle {
public:
    XftColorHandle(Display* display, Visual* visual, Colormap colormap, unsigned long rgb)
        : display_(display), visual_(visual), colormap_(colormap) {
        // Multiplying by 0x101 repeats the byte to fill 16 bits: 0xFF8000 gives red 0xFFFF, green
        // 0x8080, blue 0.
        const XRenderColor value{static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 0x101),
                                 static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 0x101),
                                 static_cast<unsigned short>((rgb & 0xFF) * 0x101), 0xFFFF};
        XftColorAllocValue(display_, visual_, colormap_, &value, &color_);
    }
    XftColorHandle(const XftColorHandle&) = delete;
    XftColorHandle& operator=(const XftColorHandle&) = delete;
    ~XftColorHandle() { XftColorFree(display_, visual_, colormap_, &color_); }
    const XftColor* get() const { return &color_; }

private:
    // Kept because XftColorFree needs the same display, visual and colormap as the allocation.
    Display* display_;
    Visual* visual_;
    Colormap colormap_;
    XftColor color_{};
};

}  // namespace x11
