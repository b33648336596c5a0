// The rule the Linux backends share for captions: while a message is up, another window with its
// caption shows that caption with a mark after it, so that a window manager that numbers equal
// captions leaves the message's alone; the mark goes with the message.
#include <gtest/gtest.h>

#include <string>

#include "vcl/ws/linux/window_list.h"

namespace {

struct FakeWindow {
    enum class Kind { Application, Form, Dialog };
    Kind kind_;
    std::string caption_;
    bool marked = false;

    Kind kind() const { return kind_; }
    const std::string& caption() const { return caption_; }
    void MarkCaption(bool mark) { marked = mark; }
};

TEST(WindowList, MarksOnlyAnotherWindowWithAMessagesCaption) {
    linux_ws::WindowList<FakeWindow> windows;
    FakeWindow entry{FakeWindow::Kind::Application, "kiken"};
    FakeWindow form{FakeWindow::Kind::Form, "危険"};
    windows.Add(&entry);
    windows.Add(&form);
    windows.MarkCaptionsUnderMessages();
    EXPECT_FALSE(entry.marked);

    FakeWindow report{FakeWindow::Kind::Dialog, "アプリケーション エラー"};
    windows.Add(&report);
    windows.MarkCaptionsUnderMessages();
    EXPECT_FALSE(entry.marked) << "a message of another caption";

    FakeWindow notice{FakeWindow::Kind::Dialog, "kiken"};
    windows.Add(&notice);
    windows.MarkCaptionsUnderMessages();
    EXPECT_TRUE(entry.marked);
    EXPECT_FALSE(form.marked);
    EXPECT_FALSE(notice.marked) << "the message's own caption is left as it is";

    windows.Remove(&notice);
    windows.MarkCaptionsUnderMessages();
    EXPECT_FALSE(entry.marked) << "the mark stays after the message went";
}

}  // namespace
