/*
 * Keeps a form's toplevel in step with the state the core asks for. Show records whether the
 * output is to be covered; the hooks SetUpRole, OnFirstConfigure and ChooseSize read that while
 * the window is being mapped. fixed_ then remembers that the size was pinned instead of full
 * screen being requested.
 */
#include "vcl/ws/wayland/form_window.h"

#include "vcl/ws/wayland/surface_scale.h"

namespace wayland {

FormWindow::FormWindow(const SharedByWindows& shared, AppWindow& owner, ws::WindowEvents& events)
    : Toplevel(Kind::Form, shared, events), owner_(&owner) {
    owner.AddForm(this);
    SetCaptionUtf8(owner.title());
    if (owner.icon().width > 0) SetIcon(owner.icon());
}

FormWindow::~FormWindow() {
    // The owner may have gone first, having cleared the pointer through ForgetOwner.
    if (owner_ != nullptr) owner_->RemoveForm(this);
}

void FormWindow::SetBounds(const ws::Rect& bounds) {
    restored_ = {LogicalLength(bounds.width, scale120()), LogicalLength(bounds.height, scale120())};
    MarkDirty();
}

void FormWindow::Show(ws::WindowState state) {
    switch (state) {
        case ws::WindowState::Hidden:
            UnmapRole();
            return;
        case ws::WindowState::Minimized:
            MapRole();
            Minimize();
            return;
        case ws::WindowState::Normal:
        case ws::WindowState::Maximized:
            // Set before mapping, because the role's set-up and the answer to the first configure
            // depend on it.
            maximized_ = state == ws::WindowState::Maximized;
            if (!shown()) {
                MapRole();  // the state goes with the first commit
            } else if (!maximized_) {
                // Both are undone, since the window may have asked for maximizing as well as full
                // screen.
                xdg_toplevel_unset_fullscreen(role());
                xdg_toplevel_unset_maximized(role());
            } else if (fixed_.width <= 0) {
                xdg_toplevel_set_fullscreen(role(), nullptr);
            }
            return;
    }
}

void FormWindow::Minimize() {
    if (shown()) xdg_toplevel_set_minimized(role());
}

void FormWindow::SetUpRole() {
    // Client-side decorations that the program then does not draw: no frame, no title bar.
    SetDecoration(ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    if (maximized_) xdg_toplevel_set_maximized(role());
}

bool FormWindow::OnFirstConfigure(bool maximized) {
    // Each mapping decides afresh, so a size pinned earlier must not linger.
    fixed_ = {};
    if (!maximized_) return false;
    if (maximized) {
        xdg_toplevel_set_fullscreen(role(), nullptr);
        return true;
    }
    // An unknown output size leaves the width at 0, and nothing is pinned.
    fixed_ = shared_.connection.OutputSize();
    if (fixed_.width > 0) FixSize(fixed_);
    return false;
}

ws::Size FormWindow::ChooseSize(ws::Size suggested, bool maximized) {
    // In xdg-shell a zero dimension leaves the choice to the client; a full suggestion wins over
    // the sizes kept here.
    if (suggested.width > 0 && suggested.height > 0) return suggested;
    if (fixed_.width > 0) return fixed_;
    // A compositor that leaves the size to us: the output's for a full-screen window.
    if (maximized || maximized_)
        if (const ws::Size output = shared_.connection.OutputSize(); output.width > 0) return output;
    return restored_;
}

void FormWindow::Paint(PixelCanvas& canvas) { events_.OnPaint(canvas); }

}  // namespace wayland
