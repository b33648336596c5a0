/*
 * Offers text as the seat's selection and serves it on request. Set turns the text into forms and
 * announces their names on a new data source; when a client asks for one, the source's listener
 * calls Send, which finds its bytes and hands them to transfers_. What the reader does not take at
 * once goes out later through WriteMore.
 */
#include "vcl/ws/wayland/clipboard.h"

#include <unistd.h>

#include <algorithm>

namespace wayland {

const wl_data_source_listener Clipboard::kSourceListener = {
    .target = [](void*, wl_data_source*, const char*) {},
    .send = [](void* data, wl_data_source*, const char* mimeType,
               int32_t fd) { static_cast<Clipboard*>(data)->Send(mimeType, fd); },
    .cancelled =
        [](void* data, wl_data_source* source) {
            auto* self = static_cast<Clipboard*>(data);
            // Only the source still held is dropped, so a cancel naming any other leaves the
            // current offer standing.
            if (self->source_.get() == source) self->source_.reset();
        },
    .dnd_drop_performed = [](void*, wl_data_source*) {},
    .dnd_finished = [](void*, wl_data_source*) {},
    .action = [](void*, wl_data_source*, uint32_t) {},
};

// Other clients' offers are never read: each is let go as soon as it is announced for use.
const wl_data_device_listener Clipboard::kDeviceListener = {
    .data_offer = [](void*, wl_data_device*, wl_data_offer*) {},
    .enter =
        [](void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer* offer) {
            if (offer != nullptr) wl_data_offer_destroy(offer);
        },
    .leave = [](void*, wl_data_device*) {},
    .motion = [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
    .drop = [](void*, wl_data_device*) {},
    .selection =
        [](void*, wl_data_device*, wl_data_offer* offer) {
            if (offer != nullptr) wl_data_offer_destroy(offer);
        },
};

Clipboard::Clipboard(Connection& connection, Seat* seat) : connection_(connection), seat_(seat) {
    // With either one missing device_ stays null, and Set tests device_ first, so it never reaches
    // through a null seat_.
    if (connection.dataDeviceManager() == nullptr || seat == nullptr) return;
    device_.reset(wl_data_device_manager_get_data_device(connection.dataDeviceManager(), seat->seat()));
    wl_data_device_add_listener(device_.get(), &kDeviceListener, this);
}

bool Clipboard::Set(std::string utf8) {
    if (!device_ || seat_->lastSerial() == 0) return false;
    forms_ = linux_ws::ClipboardForms(utf8);
    source_.reset(wl_data_device_manager_create_data_source(connection_.dataDeviceManager()));
    wl_data_source_add_listener(source_.get(), &kSourceListener, this);
    // The names go out before the source becomes the selection, so readers are told of the
    // complete list.
    for (const linux_ws::ClipboardForm& form : forms_) wl_data_source_offer(source_.get(), form.name.c_str());
    wl_data_device_set_selection(device_.get(), source_.get(), seat_->lastSerial());
    return true;
}

// A form never offered is refused by closing the descriptor at once.
void Clipboard::Send(const char* mimeType, int fd) {
    const auto form = std::ranges::find(forms_, std::string_view(mimeType), &linux_ws::ClipboardForm::name);
    if (form == forms_.end()) {
        close(fd);
        return;
    }
    // Start takes the bytes by value, so a later Set can replace forms_ while a slow reader is
    // still receiving the old text.
    transfers_.Start(fd, form->bytes, ClipboardTransfers::Clock::now());
}

void Clipboard::WriteMore(const std::vector<pollfd>& polled) {
    transfers_.WriteMore(polled, ClipboardTransfers::Clock::now());
}

}  // namespace wayland
