/*
 * Keeps one title and icon for the whole application and passes each change on to the registered
 * forms. forms_ holds bare pointers, so a form has to leave through RemoveForm before it dies.
 */
#include "vcl/ws/wayland/app_window.h"

#include "vcl/ws/wayland/form_window.h"

namespace wayland {

AppWindow::~AppWindow() {
    for (FormWindow* form : forms_) form->ForgetOwner();
}

void AppWindow::SetCaption(const AnsiString& caption) {
    title_ = caption.ToUtf8();
    for (FormWindow* form : forms_) form->SetCaptionUtf8(title_);
}

void AppWindow::SetIcon(const ws::Image& icon) {
    icon_ = icon;
    for (FormWindow* form : forms_) form->SetIcon(icon_);
}

void AppWindow::Show(ws::WindowState state) {
    if (state != ws::WindowState::Minimized) return;
    for (FormWindow* form : forms_) form->Minimize();
}

}  // namespace wayland
