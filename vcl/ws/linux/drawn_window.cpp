#include "vcl/ws/linux/drawn_window.h"

#include "vcl/ws/linux/window_list.h"

namespace linux_ws {

namespace {

// What a window manager counts as a different caption, and draws as nothing: U+034F COMBINING
// GRAPHEME JOINER, a mark that is printable, unlike the invisible format characters they drop.
constexpr char kMark[] = "\u034F";

}  // namespace

DrawnWindow::DrawnWindow(Kind kind, WindowList& windows, ws::WindowEvents& events)
    : windows_(windows), events_(events), kind_(kind) {
    windows_.Add(this);
}

DrawnWindow::~DrawnWindow() {
    accessible_.reset();
    windows_.Remove(this);
    if (kind_ == Kind::Dialog) windows_.MarkCaptionsUnderMessages();
}

void DrawnWindow::SetCaptionUtf8(const std::string& utf8) {
    caption_ = utf8;
    if (accessible_) accessible_->SetName(caption_);
    PutCaption(shownCaption());
    windows_.MarkCaptionsUnderMessages();
}

void DrawnWindow::SetAccessible(std::unique_ptr<AccessibleWindow> accessible) {
    accessible_ = std::move(accessible);
    if (accessible_) accessible_->SetName(caption_);
}

void DrawnWindow::SetReadableTexts(const std::vector<ws::ReadableText>& texts) {
    if (accessible_) accessible_->SetLabels(texts);
}

void DrawnWindow::NotePainted() {
    painted_ = true;
    if (accessible_) accessible_->Appear();
}

void DrawnWindow::MarkCaption(bool marked) {
    if (marked == marked_) return;
    marked_ = marked;
    PutCaption(shownCaption());
}

std::string DrawnWindow::shownCaption() const { return marked_ ? caption_ + kMark : caption_; }

}  // namespace linux_ws
