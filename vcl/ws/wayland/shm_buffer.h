// A buffer in memory shared with the compositor: ARGB8888, premultiplied, in an anonymous
// file that lives only in memory. The compositor holds it from attach until it releases it.
// A window keeps its buffers from frame to frame and repaints in each only where it lags behind
// the window's latest picture (see present_plan.h).
#pragma once

#include "vcl/ws/text/pixman_library.h"
#include "vcl/ws/wayland/client_library.h"

#include <cstdint>

#include "vcl/ws/wayland/proxy.h"
#include "vcl/ws/wayland/region.h"
#include "vcl/ws/window_system.h"

namespace wayland {

class ShmBuffer {
public:
    // Throws EOutOfResources when the memory cannot be had.
    ShmBuffer(wl_shm* shm, ws::Size size);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    ws::Size size() const { return size_; }
    std::uint32_t* pixels() const { return pixels_; }
    wl_buffer* buffer() const { return buffer_.get(); }
    // The pixels as a pixman picture.
    pixman_image_t* picture() const { return picture_; }
    // Where the pixels lag behind the window's latest picture: all of them at first.
    Region& stale() { return stale_; }
    const Region& stale() const { return stale_; }
    bool busy() const { return busy_; }
    // Hands the buffer to the compositor until it releases it.
    void MarkBusy() { busy_ = true; }

private:
    static const wl_buffer_listener kListener;

    ws::Size size_;
    std::size_t bytes_ = 0;
    std::uint32_t* pixels_ = nullptr;
    Proxy<wl_buffer> buffer_;
    pixman_image_t* picture_ = nullptr;
    Region stale_;
    bool busy_ = false;
};

}  // namespace wayland
