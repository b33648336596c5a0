/*
 * Turns the header's function list into one Bind call per entry, pairing the field image_unref_
 * with the symbol "pixman_image_unref", and hands that step to Opened.
 */
#include "vcl/ws/text/pixman_library.h"

#include "vcl/ws/linux/system_library.h"

namespace text {

namespace {

void BindAll(const linux_ws::SystemLibrary& pixman, PixmanLibrary& functions) {
#define WS_PIXMAN_BIND(name) pixman.Bind(functions.name##_, "pixman_" #name);
    WS_PIXMAN_FUNCTIONS(WS_PIXMAN_BIND)
#undef WS_PIXMAN_BIND
}

}  // namespace

const PixmanLibrary& Pixman() { return linux_ws::Opened<PixmanLibrary, BindAll>("libpixman-1.so.0"); }

}  // namespace text
