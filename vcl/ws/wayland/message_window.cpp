#include "vcl/ws/wayland/message_window.h"

#include "vcl/ws/wayland/surface_scale.h"

namespace wayland {

namespace {

// Half the output's width, in buffer pixels.
int MaxTextWidth(const Connection& connection) {
    const ws::Size output = connection.OutputSize();
    return BufferLength(output.width > 0 ? output.width : 1280, connection.Scale120()) / 2;
}

}  // namespace

MessageWindow::MessageWindow(const SharedByWindows& shared, const ws::MessageSpec& message, Toplevel* parent,
                             int pixelsPerInch, ws::WindowEvents& events)
    : Toplevel(Kind::Dialog, shared, events),
      message_(message, shared.fonts.MessageFont(pixelsPerInch), MaxTextWidth(shared.connection),
               pixelsPerInch, events),
      parent_(parent) {
    logicalSize_ = {LogicalLength(message_.size().width, scale120()),
                    LogicalLength(message_.size().height, scale120())};
    SetCaption(message.caption);
    // The program's icon, where its title bar shows one (kwin's), rather than the compositor's
    // stand-in for a window without one.
    if (parent_ != nullptr) SetIcon(parent_->icon());
    if (gtk_shell1* shell = shared.connection.gtkShell())
        gtkSurface_.reset(gtk_shell1_get_gtk_surface(shell, surface()));
    Show(ws::WindowState::Normal);
}

void MessageWindow::SetUpRole() {
    if (shared_.windows.Contains(parent_) && parent_->shown())
        xdg_toplevel_set_parent(role(), parent_->role());
    FixSize(logicalSize_);
    SetDecoration(ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    modal_ = SetModal();
}

// GNOME's compositor takes a surface for modal once it has a window for it; one that offers
// xdg-dialog (mutter 48) has been told through that already.
bool MessageWindow::OnFirstConfigure(bool) {
    if (gtkSurface_ && !modal_) gtk_surface1_set_modal(gtkSurface_.get());
    return false;
}

void MessageWindow::Show(ws::WindowState state) {
    if (state == ws::WindowState::Hidden)
        UnmapRole();
    else
        MapRole(shared_.connection.decorationManager() == nullptr);
}

void MessageWindow::OnPointerButton(bool pressed) {
    MarkDirty();
    message_.OnPointerButton(pressed, static_cast<int>(pointerX_), static_cast<int>(pointerY_), enabled());
}

void MessageWindow::Paint(PixelCanvas& canvas) { message_.Paint(canvas, canvas.ClientSize()); }

}  // namespace wayland
