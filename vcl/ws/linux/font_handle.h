// The font handle the core holds on Linux; the font itself stays in the text layer's library.
#pragma once

#include "vcl/ws/text/text.h"
#include "vcl/ws/window_system.h"

namespace linux_ws {

struct FontHandle : ws::Font {
    explicit FontHandle(const text::Font& open) : font(open) {}
    const text::Font& font;
};

}  // namespace linux_ws
