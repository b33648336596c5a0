#include "vcl/ws/wayland/connection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "vcl/ws/wayland/surface_scale.h"

namespace wayland {

namespace {

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

}  // namespace

const wl_registry_listener Connection::kRegistryListener = {OnGlobal, OnGlobalRemove};

const wl_output_listener Connection::kOutputListener = {
    .geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                   int32_t) {},
    .mode =
        [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
            if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<Output*>(data)->pixels = {width, height};
        },
    .done = [](void*, wl_output*) {},
    .scale = [](void* data, wl_output*,
                int32_t factor) { static_cast<Output*>(data)->scale = std::max(1, factor); },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

const wl_shm_listener Connection::kShmListener = {
    .format =
        [](void* data, wl_shm*, uint32_t format) {
            if (format == WL_SHM_FORMAT_ARGB8888) static_cast<Connection*>(data)->hasArgb8888_ = true;
        },
};

const zxdg_output_v1_listener Connection::kXdgOutputListener = {
    .logical_position = [](void*, zxdg_output_v1*, int32_t, int32_t) {},
    .logical_size =
        [](void* data, zxdg_output_v1*, int32_t width, int32_t height) {
            static_cast<Output*>(data)->logical = {width, height};
        },
    .done = [](void*, zxdg_output_v1*) {},
    .name = [](void*, zxdg_output_v1*, const char*) {},
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

// Sent once, at bind: the sizes, then done.
const xdg_toplevel_icon_manager_v1_listener Connection::kIconManagerListener = {
    .icon_size =
        [](void* data, xdg_toplevel_icon_manager_v1*, int32_t size) {
            auto& sizes = static_cast<Connection*>(data)->iconSizes_;
            if (sizes.size() < 16) sizes.push_back(size);  // a few sizes are all a taskbar needs
        },
    .done = [](void*, xdg_toplevel_icon_manager_v1*) {},
};

const gtk_shell1_listener Connection::kGtkShellListener = {
    .capabilities = [](void*, gtk_shell1*, uint32_t) {},
};

// A client that does not answer pings is taken for hung.
const xdg_wm_base_listener Connection::kShellListener = {
    .ping = [](void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); },
};

void Connection::OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                          uint32_t version) {
    auto* self = static_cast<Connection*>(data);
    const std::string_view which = interface;
    if (which == wl_compositor_interface.name) {
        self->compositor_.reset(Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4));
    } else if (which == wl_shm_interface.name) {
        self->shm_.reset(Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1));
        wl_shm_add_listener(self->shm_.get(), &kShmListener, self);
    } else if (which == xdg_wm_base_interface.name) {
        self->shell_.reset(Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2));
        xdg_wm_base_add_listener(self->shell_.get(), &kShellListener, self);
    } else if (which == wl_seat_interface.name && self->seatName_ == 0) {
        self->seatName_ = name;
        self->seatVersion_ = version;
    } else if (which == xdg_activation_v1_interface.name) {
        self->activationName_ = name;
    } else if (which == wl_data_device_manager_interface.name) {
        self->dataDeviceManager_.reset(
            Bind<wl_data_device_manager>(registry, name, &wl_data_device_manager_interface, version, 3));
    } else if (which == zxdg_decoration_manager_v1_interface.name) {
        self->decorationManager_.reset(Bind<zxdg_decoration_manager_v1>(
            registry, name, &zxdg_decoration_manager_v1_interface, version, 1));
    } else if (which == gtk_shell1_interface.name) {
        self->gtkShell_.reset(Bind<gtk_shell1>(registry, name, &gtk_shell1_interface, version, 1));
        gtk_shell1_add_listener(self->gtkShell_.get(), &kGtkShellListener, self);
    } else if (which == zxdg_output_manager_v1_interface.name) {
        self->outputManager_.reset(
            Bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 2));
    } else if (which == xdg_wm_dialog_v1_interface.name) {
        self->dialogsName_ = name;
    } else if (which == xdg_toplevel_icon_manager_v1_interface.name) {
        self->icons_.reset(Bind<xdg_toplevel_icon_manager_v1>(
            registry, name, &xdg_toplevel_icon_manager_v1_interface, version, 1));
        xdg_toplevel_icon_manager_v1_add_listener(self->icons_.get(), &kIconManagerListener, self);
    } else if (which == wp_viewporter_interface.name) {
        self->viewporter_.reset(Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1));
    } else if (which == wp_fractional_scale_manager_v1_interface.name) {
        // Its only request asks a window's preferred scale, which comes once the window is
        // shown, too late for the layout: the output tells the same scale at once.
        self->fractionalScale_ = true;
    } else if (which == wl_subcompositor_interface.name) {
        self->hasSubcompositor_ = true;  // for libdecor, which binds its own
    } else if (which == wl_output_interface.name) {
        self->oldestOutput_ = std::min(self->oldestOutput_, version);
        auto output = std::make_unique<Output>();
        output->output.reset(Bind<wl_output>(registry, name, &wl_output_interface, version, 2));
        wl_output_add_listener(output->output.get(), &kOutputListener, output.get());
        self->outputs_.push_back(std::move(output));
    }
}

Connection::Connection() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    display_.reset(wl_display_connect(nullptr));
    if (!display_)
        throw std::runtime_error("cannot connect to Wayland display \"" + std::string(name ? name : "") +
                                 "\"");
    registry_.reset(wl_display_get_registry(display()));
    wl_registry_add_listener(registry_.get(), &kRegistryListener, this);
    // The globals, then what they tell about themselves (formats, output modes and scales).
    if (wl_display_roundtrip(display()) < 0)
        throw std::runtime_error("the Wayland compositor closed the connection");
    if (outputManager_) {
        for (auto& output : outputs_) {
            output->xdgOutput.reset(
                zxdg_output_manager_v1_get_xdg_output(outputManager_.get(), output->output.get()));
            zxdg_output_v1_add_listener(output->xdgOutput.get(), &kXdgOutputListener, output.get());
        }
    }
    if (wl_display_roundtrip(display()) < 0)
        throw std::runtime_error("the Wayland compositor closed the connection");
    std::string missing;
    const auto need = [&missing](bool have, const char* what) {
        if (!have) missing += (missing.empty() ? "" : ", ") + std::string(what);
    };
    need(compositor_ != nullptr, "wl_compositor");
    need(hasArgb8888_, "wl_shm with ARGB8888");
    need(shell_ != nullptr, "xdg_wm_base");
    if (!missing.empty()) throw std::runtime_error("the Wayland compositor lacks " + missing);
    // A viewport alone scales nothing: without fractional scaling the compositor would only
    // stretch a whole-scale picture.
    if (!fractionalScale_) viewporter_.reset();
}

namespace {

std::string decorationError;

// libdecor keeps a pointer to it, and reserves fields for later versions.
libdecor_interface decorationsInterface = [] {
    libdecor_interface interface {};
    interface.error = [](libdecor*, libdecor_error, const char* message) {
        if (decorationError.empty())
            decorationError = std::string("libdecor: ") + (message ? message : "error");
    };
    return interface;
}();

}  // namespace

// libdecor loads its plugin and what that draws with (tens of libraries), which the first
// picture does not need: it is made once that is shown, and answered through the loop. Its
// globals are bound once the compositor has answered; only then does a frame get its
// xdg_toplevel at once. A sync sent after libdecor's own tells when that is.
void Connection::StartClientDecorations() {
    if (decorationsStarted_ || decorationManager_) return;
    decorationsStarted_ = true;
    // libdecor 0.1's plugins need these, and crash where they find them older or missing.
    if (!Has(compositor(), 3) || !hasSubcompositor_ || oldestOutput_ < 2) return;
    try {
        clientDecorations_.reset(libdecor_new(display(), &decorationsInterface));
    } catch (const std::runtime_error&) {
        return;  // libdecor is not installed: windows go without a title bar
    }
    if (!clientDecorations_) return;
    decorationsAnswer_.reset(wl_display_sync(display()));
    wl_callback_add_listener(decorationsAnswer_.get(), &kDecorationsAnswerListener, this);
    wl_display_flush(display());
}

const wl_callback_listener Connection::kDecorationsAnswerListener = {
    [](void* data, wl_callback*, uint32_t) { static_cast<Connection*>(data)->decorationsAnswer_.reset(); },
};

// Waiting here dispatches whatever else has come: this is for a window about to be made, never
// for one being made.
libdecor* Connection::ReadyClientDecorations() {
    StartClientDecorations();
    while (decorationsAnswer_)
        if (wl_display_roundtrip(display()) < 0)
            throw std::runtime_error("the Wayland compositor closed the connection");
    return clientDecorations_.get();
}

std::string Connection::TakeDecorationError() { return std::exchange(decorationError, {}); }

// The globals go before the display they belong to.
Connection::~Connection() {
    decorationsAnswer_.reset();
    clientDecorations_.reset();
    gtkShell_.reset();
    viewporter_.reset();
    icons_.reset();
    dialogs_.reset();
    outputs_.clear();
    outputManager_.reset();
    decorationManager_.reset();
    dataDeviceManager_.reset();
    activation_.reset();
    seat_.reset();
    shell_.reset();
    shm_.reset();
    compositor_.reset();
    registry_.reset();
}

wl_seat* Connection::BindSeat() {
    if (seatName_ != 0 && !seat_)
        seat_.reset(Bind<wl_seat>(registry_.get(), seatName_, &wl_seat_interface, seatVersion_, 5));
    return seat_.get();
}

xdg_activation_v1* Connection::BindActivation() {
    if (activationName_ != 0 && !activation_)
        activation_.reset(
            Bind<xdg_activation_v1>(registry_.get(), activationName_, &xdg_activation_v1_interface, 1, 1));
    return activation_.get();
}

xdg_wm_dialog_v1* Connection::BindDialogs() {
    if (dialogsName_ != 0 && !dialogs_)
        dialogs_.reset(
            Bind<xdg_wm_dialog_v1>(registry_.get(), dialogsName_, &xdg_wm_dialog_v1_interface, 1, 1));
    return dialogs_.get();
}

int Connection::Scale120() const {
    if (outputs_.empty()) return 120;
    // A surface below the buffer scale's version shows its buffer at scale 1.
    if (!viewporter_ && !Has(compositor(), WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)) return 120;
    const Output& output = *outputs_.front();
    if (viewporter_)
        // The longer sides, which a rotated output's mode and logical size still share.
        if (const int fractional = OutputScale120(std::max(output.pixels.width, output.pixels.height),
                                                  std::max(output.logical.width, output.logical.height));
            fractional > 0)
            return fractional;
    return 120 * output.scale;
}

ws::Size Connection::OutputSize() const {
    if (outputs_.empty()) return {};
    const Output& output = *outputs_.front();
    if (output.logical.width > 0) return output.logical;
    return {output.pixels.width / output.scale, output.pixels.height / output.scale};
}

}  // namespace wayland
