// The rule the Linux backends share for captions: while a message is up, another window with its
// caption shows that caption with a mark after it, so that a window manager that numbers equal
// captions leaves the message's alone; the mark goes with the message.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vcl/ws/linux/window_list.h"

namespace {

// A drawn window whose wire is a string: the caption as the window system was last given it.
class FakeWindow : public linux_ws::DrawnWindow {
public:
    FakeWindow(Kind kind, linux_ws::WindowList& windows, const std::string& caption)
        : DrawnWindow(kind, windows, events_) {
        SetCaptionUtf8(caption);
    }
    bool shown() const override { return true; }
    void SetIcon(const ws::Image&) override {}
    void SetBounds(const ws::Rect&) override {}
    void Show(ws::WindowState) override {}
    void SetOpacity(std::uint8_t) override {}
    void Invalidate(const ws::Rect&) override {}

    std::string wire;

private:
    void PutCaption(const std::string& shown) override { wire = shown; }
    static inline ws::WindowEvents events_;
};

TEST(WindowList, MarksOnlyAnotherWindowWithAMessagesCaption) {
    const std::string marked = "kiken\u034F";  // COMBINING GRAPHEME JOINER
    linux_ws::WindowList windows;
    FakeWindow entry(FakeWindow::Kind::Application, windows, "kiken");
    FakeWindow form(FakeWindow::Kind::Form, windows, "危険");
    EXPECT_EQ(entry.wire, "kiken");

    auto report = std::make_unique<FakeWindow>(FakeWindow::Kind::Dialog, windows, "アプリケーション エラー");
    EXPECT_EQ(entry.wire, "kiken") << "a message of another caption";

    auto notice = std::make_unique<FakeWindow>(FakeWindow::Kind::Dialog, windows, "kiken");
    EXPECT_EQ(entry.wire, marked);
    EXPECT_EQ(entry.caption(), "kiken") << "the mark is shown, not kept in the caption";
    EXPECT_EQ(form.wire, "危険");
    EXPECT_EQ(notice->wire, "kiken") << "the message's own caption is left as it is";

    entry.SetCaptionUtf8("kiken");
    EXPECT_EQ(entry.wire, marked) << "a caption set again under the message keeps its mark";

    notice.reset();
    EXPECT_EQ(entry.wire, "kiken") << "the mark stays after the message went";
    EXPECT_EQ(windows.all().size(), 3u);
}

}  // namespace
