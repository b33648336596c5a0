// Window icons made from the program's pictures.
#pragma once

#include "vcl/ws/win32/handles.h"
#include "vcl/ws/window_system.h"

namespace win32 {

// The image scaled to width x height, its see-through pixels kept; null when it cannot be made.
UniqueIcon CreateIconFromImage(const ws::Image& image, int width, int height);

}  // namespace win32
