// The clipboard: a data source of ours set as the seat's selection. Other clients ask for
// the text through it; it goes when another client takes the selection.
#pragma once

#include <poll.h>

#include <string>
#include <vector>

#include "vcl/ws/linux/clipboard_forms.h"
#include "vcl/ws/wayland/clipboard_transfers.h"
#include "vcl/ws/wayland/connection.h"
#include "vcl/ws/wayland/seat.h"

namespace wayland {

class Clipboard {
public:
    // Without a data device manager or a seat there is no clipboard.
    Clipboard(Connection& connection, Seat* seat);
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // Offers the text (UTF-8); false when there is no clipboard, or no input event yet whose
    // serial the compositor would take it for.
    bool Set(std::string utf8);

    // Readers still taking the text (see ClipboardTransfers): the loop polls these descriptors
    // along with its own and hands back what poll saw to WriteMore.
    std::vector<pollfd> PendingWrites() const { return transfers_.Waiting(); }
    void WriteMore(const std::vector<pollfd>& polled);

private:
    static const wl_data_source_listener kSourceListener;
    static const wl_data_device_listener kDeviceListener;

    void Send(const char* mimeType, int fd);

    Connection& connection_;
    Seat* seat_;
    Proxy<wl_data_device> device_;
    Proxy<wl_data_source> source_;
    std::vector<linux_ws::ClipboardForm> forms_;
    ClipboardTransfers transfers_;
};

}  // namespace wayland
