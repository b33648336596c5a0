#include "vcl/ws/linux/drawn_window.h"

#include "vcl/ws/linux/window_list.h"

namespace linux_ws {

DrawnWindow::DrawnWindow(Kind kind, WindowList& windows, ws::WindowEvents& events)
    : windows_(windows), events_(events), kind_(kind) {
    windows_.Add(this);
}

DrawnWindow::~DrawnWindow() {
    windows_.Remove(this);
    if (kind_ == Kind::Dialog) windows_.MarkCaptionsUnderMessages();
}

void DrawnWindow::SetCaptionUtf8(const std::string& utf8) {
    caption_.text = utf8;
    PutCaption(caption_.Shown());
    windows_.MarkCaptionsUnderMessages();
}

void DrawnWindow::MarkCaption(bool marked) {
    if (marked == caption_.marked) return;
    caption_.marked = marked;
    PutCaption(caption_.Shown());
}

}  // namespace linux_ws
