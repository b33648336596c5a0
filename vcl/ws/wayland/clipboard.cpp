#include "vcl/ws/wayland/clipboard.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wayland {

namespace {

// What X11 programs ask for too, as Xwayland passes their requests on.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT",
                                      "STRING"};

}  // namespace

const wl_data_source_listener Clipboard::kSourceListener = {
    .target = [](void*, wl_data_source*, const char*) {},
    .send =
        [](void* data, wl_data_source*, const char*, int32_t fd) {
            const std::string& text = static_cast<Clipboard*>(data)->text_;
            // A reader that goes away early only cuts its own copy short (SIGPIPE is ignored).
            for (std::size_t done = 0; done < text.size();) {
                const ssize_t n = write(fd, text.data() + done, text.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            close(fd);
        },
    .cancelled =
        [](void* data, wl_data_source* source) {
            auto* self = static_cast<Clipboard*>(data);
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
    if (connection.dataDeviceManager() == nullptr || seat == nullptr) return;
    device_.reset(wl_data_device_manager_get_data_device(connection.dataDeviceManager(), seat->seat()));
    wl_data_device_add_listener(device_.get(), &kDeviceListener, this);
}

bool Clipboard::Set(std::string utf8) {
    if (!device_ || seat_->lastSerial() == 0) return false;
    text_ = std::move(utf8);
    source_.reset(wl_data_device_manager_create_data_source(connection_.dataDeviceManager()));
    wl_data_source_add_listener(source_.get(), &kSourceListener, this);
    for (const char* type : kTextTypes) wl_data_source_offer(source_.get(), type);
    wl_data_device_set_selection(device_.get(), source_.get(), seat_->lastSerial());
    return true;
}

}  // namespace wayland
