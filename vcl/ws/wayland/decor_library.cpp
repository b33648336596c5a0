/*
 * Fills the table of libdecor functions from the shared library by name. The list that declares
 * the fields also drives the binding, so the two cannot differ.
 */
#include "vcl/ws/wayland/decor_library.h"

#include "vcl/ws/linux/system_library.h"

namespace wayland {

namespace {

void BindAll(const linux_ws::SystemLibrary& decor, DecorLibrary& functions) {
#define WS_DECOR_BIND(name) decor.Bind(functions.name##_, "libdecor_" #name);
    WS_DECOR_FUNCTIONS(WS_DECOR_BIND)
#undef WS_DECOR_BIND
}

}  // namespace

const DecorLibrary& Decor() { return linux_ws::Opened<DecorLibrary, BindAll>("libdecor-0.so.0"); }

}  // namespace wayland
