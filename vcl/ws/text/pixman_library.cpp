#include "vcl/ws/text/pixman_library.h"

#include "vcl/ws/linux/system_library.h"

namespace text {

const PixmanLibrary& Pixman() {
    static const PixmanLibrary library = [] {
        const linux_ws::SystemLibrary pixman("libpixman-1.so.0");
        PixmanLibrary functions{};
#define WS_PIXMAN_BIND(name) pixman.Bind(functions.name##_, "pixman_" #name);
        WS_PIXMAN_FUNCTIONS(WS_PIXMAN_BIND)
#undef WS_PIXMAN_BIND
        return functions;
    }();
    return library;
}

}  // namespace text
