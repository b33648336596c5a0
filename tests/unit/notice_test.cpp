// The final notice's copy on request, and errors raised by the countdown's handler.
#include <gtest/gtest.h>

#include "simulation.h"
#include "vcl/error_reports.h"
#include "warning_screen/unit1.h"

namespace {

using headless::HeadlessBackend;
using headless::SimWindow;

// Opens the notice, types `modifiers`+C in it a second later, and dismisses it a second after that.
void CopyFromTheNotice(HeadlessBackend& sim, unsigned modifiers) {
    sim.onDialog = [&sim, modifiers](SimWindow& dialog) {
        if (dialog.dialog.icon == ws::MessageIcon::Error) {
            sim.At(sim.Now() + 500, [&sim, &dialog] { sim.PressKey(dialog, ws::Key::Enter); });
            return;
        }
        sim.At(31000, [&sim, &dialog, modifiers] { sim.PressKey(dialog, ws::Key::C, modifiers); });
        sim.At(32000, [&sim, &dialog] { sim.PressKey(dialog, ws::Key::Enter); });
    };
}

TEST(Notice, CtrlCCopiesItsTextAndBeepsOnce) {
    HeadlessBackend sim;
    CopyFromTheNotice(sim, ws::kControl);
    ASSERT_EQ(ExecuteProgram(sim), 0);
    const std::string expected =
        "---------------------------\r\n"
        "kiken\r\n"
        "---------------------------\r\n"
        "\x8E\x63\x94\x4F\x81\x49\x8E\x9E\x8A\xD4\x90\xD8\x82\xEA\x81\x49\x83\x6E\x81\x5B\x83\x68\x83\x66\x83"
        "\x42\x83\x58"
        "\x83\x4E\x82\xF0\x8A\xAE\x91\x53\x82\xC9\x94\x6A\x89\xF3\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42\r\n"
        "---------------------------\r\n"
        "OK   \r\n"
        "---------------------------\r\n";
    ASSERT_TRUE(sim.Clipboard().has_value());
    EXPECT_EQ(sim.Clipboard()->Bytes(), expected);
    EXPECT_EQ(sim.Beeps().back(), 31000);
    EXPECT_EQ(sim.Beeps().size(), 31u);
    // Nothing else changed: the notice stayed until Enter and the counter stayed at "0".
    EXPECT_EQ(sim.Dialogs().size(), 1u);
    EXPECT_EQ(sim.Dialogs()[0]->closedAt, 32000);
    EXPECT_EQ(sim.TextsDrawnAt(558, 652).back(), AnsiString("0"));
}

TEST(Notice, CWithAnyOtherModifierDoesNothing) {
    for (unsigned modifiers : {unsigned{ws::kNoModifier}, ws::kControl | ws::kShift, ws::kControl | ws::kAlt,
                               ws::kControl | ws::kSuper, unsigned{ws::kShift}}) {
        SCOPED_TRACE(modifiers);
        HeadlessBackend sim;
        CopyFromTheNotice(sim, modifiers);
        ASSERT_EQ(ExecuteProgram(sim), 0);
        EXPECT_FALSE(sim.Clipboard().has_value());
        EXPECT_EQ(sim.Beeps().size(), 30u);
    }
}

TEST(Notice, AClipboardThatCannotBeOpenedIsReportedAndTheNoticeStays) {
    HeadlessBackend sim;
    sim.clipboardAvailable = false;
    CopyFromTheNotice(sim, ws::kControl);
    // The report is modal to every window of the program, the notice included, and when it
    // goes the notice takes input again while the warning screen still does not.
    bool noticeDuringReport = true, noticeAfterReport = false, formAfterReport = true;
    sim.At(31200, [&] { noticeDuringReport = sim.Dialogs()[0]->enabled; });
    // The system still gives the notice what is typed and clicked there: the core refuses it.
    sim.At(31300, [&] {
        sim.PressKey(*sim.Dialogs()[0], ws::Key::Enter);
        sim.ClickButton(*sim.Dialogs()[0], 0);
    });
    sim.At(31700, [&] {
        noticeAfterReport = sim.Dialogs()[0]->enabled;
        formAfterReport = sim.MainFormWindow()->enabled;
    });
    ASSERT_EQ(ExecuteProgram(sim), 0);
    EXPECT_FALSE(noticeDuringReport);
    EXPECT_TRUE(noticeAfterReport);
    EXPECT_FALSE(formAfterReport);
    const std::vector<SimWindow*> dialogs = sim.Dialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    const SimWindow& report = *dialogs[1];
    EXPECT_EQ(report.dialog.caption, AnsiString("kiken"));
    EXPECT_EQ(report.dialog.icon, ws::MessageIcon::Error);
    EXPECT_EQ(report.dialog.text, Sjis("クリップボードを開くことができません."));
    EXPECT_EQ(report.owner, sim.AppWindow());
    EXPECT_EQ(report.openedAt, 31000);
    EXPECT_EQ(dialogs[0]->closedAt, 32000);
}

TEST(HandlerError, TheReportAddsAFullStopOnlyAfterACharacterAboveIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"abc)", "abc)"},                                           // ")" is below "."
        {"abc.", "abc."},                                           // already a full stop
        {"abc ", "abc "},                                           // space
        {"abc\r\n", "abc\r\n"},                                     // line break
        {"abc-", "abc-"},                                           // the highest punctuation below "."
        {"abc", "abc."},                                            // letter
        {"404", "404."},                                            // digit
        {"abc/", "abc/."},                                          // just above "."
        {"", ""},                                                   // nothing to end
        {"\x8F\x49\x97\xB9\x81\x42", "\x8F\x49\x97\xB9\x81\x42."},  // "終了。": a double-byte character
        {"\x95\x5C", "\x95\x5C."},  // "表": its trail byte is '\', still one character
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandlerErrorText(AnsiString(c.message)), AnsiString(c.shown)) << c.message;
}

TEST(HandlerError, TheCountdownGoesOnAfterAnErrorInATick) {
    HeadlessBackend sim;
    // Something spoils the counter between two ticks; the tick at 6 s fails after its beep.
    sim.At(5500, [] { Form1->Label5->SetCaption("2x"); });
    sim.onDialog = [&sim](SimWindow& dialog) {
        if (dialog.dialog.icon == ws::MessageIcon::Error) {
            sim.At(sim.Now() + 300, [] { Form1->Label5->SetCaption("25"); });
            sim.At(sim.Now() + 500, [&sim, &dialog] { sim.PressKey(dialog, ws::Key::Escape); });
        } else {
            sim.At(sim.Now() + 1000, [&sim, &dialog] { sim.PressKey(dialog, ws::Key::Enter); });
        }
    };
    ASSERT_EQ(ExecuteProgram(sim), 0);
    const std::vector<SimWindow*> dialogs = sim.Dialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    const SimWindow& report = *dialogs[0];
    EXPECT_EQ(report.openedAt, 6000);
    EXPECT_EQ(report.dialog.caption, AnsiString("kiken"));
    EXPECT_EQ(report.dialog.text, Sjis("'2x' は整数値ではありません."));
    // Six beeps, then 25 more from "25" down to "0".
    EXPECT_EQ(sim.Beeps().size(), 31u);
    EXPECT_EQ(dialogs[1]->openedAt, 31000);
}

// A control whose first paint fails.
class FailsToPaintOnce : public TControl {
public:
    using TControl::TControl;
    void Paint(ws::Canvas&) override {
        if (failed_) return;
        failed_ = true;
        throw Exception(AnsiString("cannot paint"));
    }

private:
    bool failed_ = false;
};

// The report runs a loop of its own; inside a paint the system's paint session would stay open.
TEST(HandlerError, AnErrorInAPaintIsReportedOnceThePaintIsOver) {
    HeadlessBackend sim;
    sim.At(2500, [] {
        auto* control = new FailsToPaintOnce(Form1);
        control->SetParent(Form1);
        control->SetBounds({0, 0, 10, 10});
    });
    DismissMessages(sim, Dismissal::Enter);
    ASSERT_EQ(ExecuteProgram(sim), 0);
    const std::vector<SimWindow*> dialogs = sim.Dialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0]->dialog.text, AnsiString("cannot paint."));
    EXPECT_EQ(dialogs[0]->openedAt, 2500);
    EXPECT_FALSE(dialogs[0]->openedWhilePainting);
    EXPECT_EQ(sim.Beeps().size(), 30u);
}

}  // namespace
