// What a window's paint does with its two buffers, decided apart from the protocol: which buffer
// takes the new picture, what is painted into it and what the compositor is told changed.
//
// A buffer the compositor has let go still holds the picture it last had: what changed since
// then (the stale region, kept for each buffer) is painted into it again along with what changed
// now. A buffer of another size than the window's is made again, all stale.
#pragma once

#include <array>

#include "vcl/ws/wayland/region.h"

namespace wayland {

struct BufferState {
    bool made = false;  // a buffer not made yet is free, of no size
    bool held = false;  // attached and not released by the compositor yet
    ws::Size size;
    Region stale;  // where it lags behind the window's latest picture
};

struct PresentInput {
    ws::Size size;           // buffer pixels the window is painted at now
    ws::Size presentedSize;  // of the picture the compositor has; empty when it has none
    bool whole = false;      // the whole window waits to be repainted
    Region changed;          // besides: what the window invalidated since its last paint
    std::array<BufferState, 2> buffers;
};

struct PresentPlan {
    // The buffer to paint and attach; -1 when both are held: the paint waits for a release,
    // and what changed waits with it.
    int buffer = -1;
    bool make = false;                 // that buffer is made (again) at the window's size first
    Region repaint;                    // painted into it: what changed and what it lagged by
    Region damage;                     // what changed, told to the compositor; empty: nothing is presented
    std::array<Region, 2> staleAfter;  // each buffer's stale region once presented
};

PresentPlan PlanPresent(const PresentInput& input);

}  // namespace wayland
