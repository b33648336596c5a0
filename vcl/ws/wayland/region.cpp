/*
 * Lets a pixman region be copied and measured like a value, turning its boxes, stored as two
 * corners, into rectangles with a width and a height. A rectangle without area counts as nothing.
 */
#include "vcl/ws/wayland/region.h"

namespace wayland {

// pixman takes the lengths unsigned, so a negative one would turn into a huge one; such a
// rectangle makes an empty region instead.
Region::Region(const ws::Rect& rect) {
    if (rect.width > 0 && rect.height > 0)
        pixman_region32_init_rect(&region_, rect.left, rect.top, static_cast<unsigned>(rect.width),
                                  static_cast<unsigned>(rect.height));
    else
        pixman_region32_init(&region_);
}

Region& Region::operator=(const Region& other) {
    // The union of a region with itself is a copy of it. The target must be initialised already,
    // which is why the copy constructor runs the default one first.
    if (this != &other) pixman_region32_union(&region_, &other.region_, &other.region_);
    return *this;
}

void Region::Add(const ws::Rect& rect) {
    if (rect.width > 0 && rect.height > 0)
        pixman_region32_union_rect(&region_, &region_, rect.left, rect.top, static_cast<unsigned>(rect.width),
                                   static_cast<unsigned>(rect.height));
}

ws::Rect Region::Bounds() const {
    if (empty()) return {};
    const pixman_box32_t* box = pixman_region32_extents(&region_);
    return {box->x1, box->y1, box->x2 - box->x1, box->y2 - box->y1};
}

std::vector<ws::Rect> Region::Rects() const {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &count);
    std::vector<ws::Rect> rects;
    for (int i = 0; i < count; ++i)
        rects.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1});
    return rects;
}

}  // namespace wayland
