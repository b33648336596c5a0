// What the program's shown windows share: a wl_surface with the xdg_toplevel role, painted on
// the client into shared-memory buffers, at the output's scale: a whole one as the buffer's
// scale, or, where the compositor scales fractionally, at the output's own pixels with the
// window's logical size given through a viewport (so nothing is stretched or blurred).
//
// Hiding takes the role away (the surface is unmapped and forgets its title and states);
// showing again gives it a new one and waits for the compositor's first configure, as
// xdg-shell has it.
//
// A window that wants a title bar where the compositor draws none gets its role through
// libdecor, which draws the frame around the surface (title, close box, moving by the title
// bar) and passes on the compositor's configures; the surface stays the window's client area.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/ws/linux/window_list.h"
#include "vcl/ws/text/glyph_cache.h"
#include "vcl/ws/text/text.h"
#include "vcl/ws/wayland/connection.h"
#include "vcl/ws/wayland/pixel_canvas.h"
#include "vcl/ws/wayland/present_plan.h"
#include "vcl/ws/wayland/shm_buffer.h"
#include "vcl/ws/wayland/toplevel_icon.h"

struct libdecor_configuration;
struct libdecor_frame;
struct libdecor_frame_interface;

namespace wayland {

// The backend's live windows, found by surface.
using linux_ws::WindowList;

// What the backend shares with each of its windows: the connection, the text layer, the list of
// live windows, the app id the compositor knows the program by.
struct SharedByWindows {
    Connection& connection;
    text::FontLibrary& fonts;
    text::GlyphCache& glyphs;
    WindowList& windows;
    std::string appId;
};

class Toplevel : public linux_ws::DrawnWindow {
public:
    ~Toplevel() override;

    wl_surface* surface() const { return surface_.get(); }
    wl_surface* handle() const { return surface(); }
    xdg_toplevel* role() const;
    bool shown() const override { return toplevel_ != nullptr || frame_ != nullptr; }
    bool AwaitsFirstPaint() const override { return shown() && !painted(); }

    void SetOpacity(std::uint8_t alpha) override;
    // Handed to the compositor with the role where it offers toplevel icons; elsewhere it finds
    // an icon by the app id, if at all.
    void SetIcon(const ws::Image& icon) override;
    const ws::Image& icon() const { return icon_; }
    void Invalidate(const ws::Rect& rect) override;

    // The left button, at the pointer's place.
    virtual void OnPointerButton(bool /*pressed*/) {}
    void OnPointerMotion(double x, double y);

    // Paints what was invalidated once the compositor has configured the window and a buffer
    // is free, and hands the compositor only that part as damaged.
    void PaintIfDirty() override;

protected:
    Toplevel(Kind kind, const SharedByWindows& shared, ws::WindowEvents& events);

    // Gives the surface its role with the title, app id and what SetUpRole adds, and commits
    // without a buffer; the compositor answers with a configure. With client-side decorations
    // the frame offers moving and closing only.
    void MapRole(bool clientSideDecorations = false);
    void UnmapRole();
    int scale120() const { return shared_.connection.Scale120(); }
    // The size to paint at, in logical units, given the compositor's suggestion (0 × 0: ours).
    virtual ws::Size ChooseSize(ws::Size suggested, bool maximized) = 0;
    virtual void SetUpRole() {}
    // The compositor's first answer to the role: it now knows the window, not yet its picture.
    // True when the window asked for more and waits for the next configure to paint.
    virtual bool OnFirstConfigure(bool /*maximized*/) { return false; }
    // Asks for decorations drawn by the compositor or none, where the compositor lets one ask.
    void SetDecoration(zxdg_toplevel_decoration_v1_mode mode);
    // Tells the compositor the window is a modal dialog of its parent, where it offers
    // xdg-dialog; false where it does not.
    bool SetModal();
    // Neither the user nor the compositor may make it larger or smaller (logical units).
    void FixSize(ws::Size size);
    virtual void Paint(PixelCanvas& canvas) = 0;

    SharedByWindows shared_;
    double pointerX_ = 0, pointerY_ = 0;  // buffer pixels

private:
    static const xdg_surface_listener kSurfaceListener;
    static const xdg_toplevel_listener kToplevelListener;
    static libdecor_frame_interface frameInterface;  // libdecor keeps a pointer to it
    static void OnFrameConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void* data);
    // The compositor's suggestion taken: the size to paint at. The frame's configure, if it
    // is one, is acked by committing that size as the frame's content.
    void Configure(libdecor_configuration* frameConfiguration = nullptr);
    void PutCaption(const std::string& shown) override;
    void PutIcon();
    bool dirty() const { return wholeDirty_ || !damage_.empty(); }
    // Paints the buffer where the plan says, and hands it to the compositor with the damage.
    void Present(ShmBuffer& buffer, const PresentPlan& plan);
    // The damage in the surface's units, for a compositor that takes no buffer damage.
    void DamageSurface(const Region& damage, ws::Size pixels);

    Proxy<wl_surface> surface_;
    Proxy<xdg_surface> xdgSurface_;
    Proxy<xdg_toplevel> toplevel_;
    Proxy<zxdg_toplevel_decoration_v1> decoration_;
    libdecor_frame* frame_ = nullptr;  // instead of the three above, with client-side decorations
    Proxy<xdg_dialog_v1> dialog_;
    ws::Image icon_;
    std::unique_ptr<ToplevelIcon> roleIcon_;  // the icon as the role has it
    Proxy<wp_viewport> viewport_;             // where the compositor scales fractionally
    ws::Size viewportSize_;                   // logical, as last given
    std::array<std::unique_ptr<ShmBuffer>, 2> buffers_;
    std::uint8_t opacity_ = 255;
    bool configured_ = false;
    bool answered_ = false;  // the first configure of the role has come
    Region damage_;          // buffer pixels waiting to be repainted, besides wholeDirty_
    ws::Size suggested_;
    bool suggestedMaximized_ = false;
    ws::Size size_;           // logical
    ws::Size presentedSize_;  // buffer pixels of the last picture the compositor has
};

}  // namespace wayland
