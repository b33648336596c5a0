// The clipboard: a data source of ours set as the seat's selection. Other clients ask for
// the text through it; it goes when another client takes the selection.
#pragma once

#include <string>

#include "vcl/ws/wayland/connection.h"
#include "vcl/ws/wayland/seat.h"

namespace wayland {

class Clipboard {
public:
    // Without a data device manager or a seat there is no clipboard.
    Clipboard(Connection& connection, Seat* seat);

    // Offers the text (UTF-8); false when there is no clipboard, or no input event yet whose
    // serial the compositor would take it for.
    bool Set(std::string utf8);

private:
    static const wl_data_source_listener kSourceListener;
    static const wl_data_device_listener kDeviceListener;

    Connection& connection_;
    Seat* seat_;
    Proxy<wl_data_device> device_;
    Proxy<wl_data_source> source_;
    std::string text_;
};

}  // namespace wayland
