// The connection to the compositor and the globals the program uses: the compositor, shared
// memory buffers, the xdg shell, the seat, the clipboard's device manager, the decoration
// manager, GNOME's shell extensions, fractional scaling with the viewporter, toplevel icons and
// dialogs where offered, and the outputs with their sizes and scales; libdecor's context where the
// compositor draws no title bars, xdg-activation once there is a launch's token to hand
// back. Each global is bound at the highest version the program knows, or the compositor's
// where that is lower; only requests of the bound version are sent.
#pragma once

#include "vcl/ws/wayland/client_library.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vcl/ws/wayland/proxy.h"
#include "vcl/ws/window_system.h"

namespace wayland {

class Connection {
public:
    // Throws std::runtime_error with a one-line reason when there is no compositor, or it lacks
    // what the program needs (a compositor, ARGB8888 shared memory, the xdg shell). A seat is
    // used where there is one: a compositor without input devices offers none, and the X
    // server it runs would have no input either.
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    wl_display* display() const { return display_.get(); }
    wl_compositor* compositor() const { return compositor_.get(); }
    wl_shm* shm() const { return shm_.get(); }
    xdg_wm_base* shell() const { return shell_.get(); }
    // The seat, bound now so its listener can be added before anything is dispatched to it
    // (it tells its devices at once); null without one.
    wl_seat* BindSeat();
    // xdg-activation, bound on first use; null where the compositor does not offer it.
    xdg_activation_v1* BindActivation();
    wl_data_device_manager* dataDeviceManager() const { return dataDeviceManager_.get(); }
    // Null where the compositor does not offer it.
    zxdg_decoration_manager_v1* decorationManager() const { return decorationManager_.get(); }
    gtk_shell1* gtkShell() const { return gtkShell_.get(); }
    // xdg-dialog, bound on first use; null where the compositor does not offer it.
    xdg_wm_dialog_v1* BindDialogs();
    // Null where the compositor does not offer them.
    xdg_toplevel_icon_manager_v1* icons() const { return icons_.get(); }
    // The icon sizes the compositor prefers (logical units); none where it has no preference.
    const std::vector<int>& iconSizes() const { return iconSizes_; }
    // The viewporter, where the compositor scales fractionally for clients (it offers
    // fractional-scale and the viewporter): windows then give their logical size through a
    // viewport and buffers of the output's pixels at buffer scale 1. Null elsewhere, where
    // buffers go at the output's whole scale.
    wp_viewporter* viewporter() const { return viewporter_.get(); }
    // libdecor's context, where the compositor offers no decoration manager (it loads the
    // library and the plugin that draws the frames), from StartClientDecorations() on; null
    // elsewhere, and when libdecor is not installed or this compositor's versions are too old for
    // it. It is serviced through libdecor_get_fd and libdecor_dispatch.
    libdecor* clientDecorations() const { return clientDecorations_.get(); }
    // Makes libdecor's context where it is wanted, once; the compositor's answer comes through
    // the loop. Nothing is waited for.
    void StartClientDecorations();
    // The context once the compositor has answered it, ready for a frame; started and waited
    // for with roundtrips when it is not. Null where there is none.
    libdecor* ReadyClientDecorations();
    // What libdecor reported as broken, once; empty when nothing was.
    static std::string TakeDecorationError();

    // The scale of the first output in 120ths (150 is 1.25): buffers are painted at that many
    // pixels per logical one. Where the compositor scales fractionally it is the output's pixels
    // over its logical size, the number fractional-scale would tell a window on it (a window
    // hears that only once shown, after the layout that needs it); elsewhere the output's whole
    // scale. 120 where the compositor is too old to take a buffer's scale (and does not scale
    // fractionally): it shows every buffer pixel for a logical one.
    int Scale120() const;
    // The first output's size in logical units (xdg-output's, where offered: with a fractional
    // scale it is not the pixels divided by the scale); empty before the compositor has told it.
    ws::Size OutputSize() const;

private:
    struct Output {
        Proxy<wl_output> output;
        Proxy<zxdg_output_v1> xdgOutput;
        ws::Size pixels;
        ws::Size logical;
        int scale = 1;
    };
    static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version);
    static void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
    static const wl_registry_listener kRegistryListener;
    static const wl_output_listener kOutputListener;
    static const wl_shm_listener kShmListener;
    static const xdg_wm_base_listener kShellListener;
    static const gtk_shell1_listener kGtkShellListener;
    static const zxdg_output_v1_listener kXdgOutputListener;
    static const xdg_toplevel_icon_manager_v1_listener kIconManagerListener;
    static const wl_callback_listener kDecorationsAnswerListener;

    Proxy<wl_display> display_;
    Proxy<wl_registry> registry_;
    Proxy<wl_compositor> compositor_;
    Proxy<wl_shm> shm_;
    Proxy<xdg_wm_base> shell_;
    Proxy<wl_seat> seat_;
    Proxy<wl_data_device_manager> dataDeviceManager_;
    Proxy<zxdg_decoration_manager_v1> decorationManager_;
    Proxy<zxdg_output_manager_v1> outputManager_;
    Proxy<gtk_shell1> gtkShell_;
    Proxy<xdg_wm_dialog_v1> dialogs_;
    uint32_t dialogsName_ = 0;
    Proxy<xdg_toplevel_icon_manager_v1> icons_;
    std::vector<int> iconSizes_;
    Proxy<wp_viewporter> viewporter_;
    bool fractionalScale_ = false;  // offered by the compositor
    Proxy<libdecor> clientDecorations_;
    bool decorationsStarted_ = false;
    Proxy<wl_callback> decorationsAnswer_;  // until the compositor has answered libdecor
    bool hasSubcompositor_ = false;
    uint32_t oldestOutput_ = UINT32_MAX;  // the lowest version an output is offered at
    std::vector<std::unique_ptr<Output>> outputs_;
    bool hasArgb8888_ = false;
    uint32_t seatName_ = 0, seatVersion_ = 0;
    Proxy<xdg_activation_v1> activation_;
    uint32_t activationName_ = 0;
};

}  // namespace wayland
