// A region of a window's buffer pixels (pixman's, owned): what changed, what a buffer lags by,
// what is repainted and damaged.
#pragma once

#include "vcl/ws/text/pixman_library.h"

#include <vector>

#include "vcl/ws/window_system.h"

namespace wayland {

class Region {
public:
    Region() { pixman_region32_init(&region_); }
    explicit Region(const ws::Rect& rect);
    // All of a buffer of that size.
    static Region All(ws::Size size) { return Region({0, 0, size.width, size.height}); }
    Region(const Region& other) : Region() { *this = other; }
    Region& operator=(const Region& other);
    ~Region() { pixman_region32_fini(&region_); }

    bool empty() const { return !pixman_region32_not_empty(&region_); }
    void Clear() { pixman_region32_clear(&region_); }
    void Add(const Region& other) { pixman_region32_union(&region_, &region_, &other.region_); }
    void Add(const ws::Rect& rect);
    void Intersect(const Region& other) { pixman_region32_intersect(&region_, &region_, &other.region_); }
    // The bounding box; empty when the region is.
    ws::Rect Bounds() const;
    // The region as non-overlapping rectangles, in pixman's order (rows top to bottom).
    std::vector<ws::Rect> Rects() const;
    bool operator==(const Region& other) const { return Rects() == other.Rects(); }

    pixman_region32_t* get() const { return &region_; }

private:
    // pixman takes regions by non-const pointer even where it only reads them.
    mutable pixman_region32_t region_;
};

}  // namespace wayland
