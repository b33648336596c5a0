// The countdown and the final notice, run whole on the simulated window system.
#include <gtest/gtest.h>

#include <map>

#include "simulation.h"
#include "warning_screen/unit1.h"

namespace {

using headless::HeadlessBackend;
using headless::Millis;
using headless::SimWindow;

// Runs the whole program on a simulated clock in milliseconds, then checks what the backend
// recorded: beeps, drawn texts, dialogs, journal and pixels. Whatever must happen during a run is
// scheduled with At, onDialog or DismissMessages before ExecuteProgram, which returns once the
// program has ended. The counter is recognised by the position it is drawn at, so these two
// numbers must agree with the form's layout.
constexpr int kCounterLeft = 558, kCounterTop = 652;

// The notice's text, "残念！時間切れ！ハードディスクを完全に破壊しました。", in code page 932.
const AnsiString kNotice(
    "\x8E\x63\x94\x4F\x81\x49\x8E\x9E\x8A\xD4\x90\xD8\x82\xEA\x81\x49\x83\x6E\x81\x5B\x83\x68\x83\x66\x83\x42"
    "\x83\x58"
    "\x83\x4E\x82\xF0\x8A\xAE\x91\x53\x82\xC9\x94\x6A\x89\xF3\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42");

// What the counter showed, each change once.
std::vector<std::string> CounterHistory(const HeadlessBackend& sim) {
    // Only neighbouring repeats are dropped, so a repaint of the same number does not count as a
    // change, while a number that came back later would still show up.
    std::vector<std::string> shown;
    for (const AnsiString& text : sim.TextsDrawnAt(kCounterLeft, kCounterTop))
        if (shown.empty() || shown.back() != text.Bytes()) shown.push_back(text.Bytes());
    return shown;
}

// Both ends are included: from 30 to 0 gives 31 texts.
std::vector<std::string> Countdown(int from, int to) {
    std::vector<std::string> texts;
    for (int n = from; n >= to; --n) texts.push_back(std::to_string(n));
    return texts;
}

TEST(Countdown, BeepsEachSecondCountsToZeroThenShowsTheNotice) {
    HeadlessBackend sim;
    // The delay runs from the notice's opening: it opens at 30000 and closes at 35000.
    DismissMessages(sim, Dismissal::Enter, 5000);
    ASSERT_EQ(ExecuteProgram(sim), 0);

    std::vector<Millis> everySecond;
    for (int i = 1; i <= 30; ++i) everySecond.push_back(i * 1000);
    EXPECT_EQ(sim.Beeps(), everySecond);
    EXPECT_EQ(CounterHistory(sim), Countdown(30, 0));

    // The 30th beep comes before the notice, which opens silently, and nothing sounds while it is open.
    std::vector<std::string> journal(30, "beep");
    journal.push_back("open kiken");
    journal.push_back("close kiken");
    EXPECT_EQ(sim.Journal(), journal);

    const std::vector<SimWindow*> dialogs = sim.Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    const SimWindow& notice = *dialogs[0];
    EXPECT_EQ(notice.dialog.caption, AnsiString("kiken"));
    EXPECT_EQ(notice.dialog.text, kNotice);
    // Length counts bytes, not characters: 26 characters of two bytes each in code page 932 make
    // 52.
    EXPECT_EQ(notice.dialog.text.Length(), 52);
    EXPECT_EQ(notice.dialog.icon, ws::MessageIcon::None);
    EXPECT_EQ(notice.dialog.buttons, std::vector<AnsiString>{"OK"});
    EXPECT_EQ(notice.openedAt, 30000);
    EXPECT_EQ(notice.closedAt, 35000);
    EXPECT_EQ(notice.owner, sim.MainFormWindow());
    EXPECT_TRUE(notice.ownerEnabledAtClose);
}

TEST(Countdown, ZeroIsShownWithTheNoticeAndStaysWhileItIsOpen) {
    HeadlessBackend sim;
    DismissMessages(sim, Dismissal::Enter, 20000);
    ASSERT_EQ(ExecuteProgram(sim), 0);
    const SimWindow& form = *sim.MainFormWindow();
    // The warning screen stays usable to the eye: painted with the counter at "0", in red.
    bool zeroShown = false;
    // There is no break on purpose of the check: each counter draw overwrites the result, so the
    // last one decides.
    for (const headless::TextDraw& draw : form.texts)
        if (draw.x == kCounterLeft && draw.y == kCounterTop)
            zeroShown = draw.text == "0" && draw.color == 0xFF0000;
    EXPECT_TRUE(zeroShown);
    EXPECT_EQ(CounterHistory(sim).back(), "0");
    EXPECT_EQ(sim.Beeps().size(), 30u);
    EXPECT_EQ(sim.Dialogs().size(), 1u);
}

// A tick repaints the counter's old and new box and nothing else: the other labels are not
// drawn again, and where "10" stood wider than "9" the background shows, not a stale digit.
TEST(Countdown, ATickRepaintsOnlyTheCounter) {
    HeadlessBackend sim;
    headless::TextDraw ten{};
    std::vector<headless::TextDraw> atNine;
    std::vector<ws::Rgb> oldBoxAtNine;
    // Both probes fall half a second after a tick, when the repaint is done: 20 ticks have brought
    // 30 down to 10 by 20500, and the next makes it 9 by 21500. The values are copied out because
    // later ticks repaint the window.
    sim.At(20500, [&] { ten = sim.MainFormWindow()->texts.back(); });
    sim.At(21500, [&] {
        const SimWindow& form = *sim.MainFormWindow();
        atNine = form.texts;
        for (int x = ten.x; x < ten.x + ten.extent.width; ++x)
            for (int y = ten.y; y < ten.y + ten.extent.height; ++y)
                oldBoxAtNine.push_back(form.PixelAt(x, y));
    });
    DismissMessages(sim, Dismissal::Enter, 1000);
    ASSERT_EQ(ExecuteProgram(sim), 0);

    EXPECT_EQ(ten.text, AnsiString("10"));
    // The window holds the texts of its latest paint, so a single entry means that no other label
    // was drawn again.
    ASSERT_EQ(atNine.size(), 1u);
    const headless::TextDraw& nine = atNine[0];
    EXPECT_EQ(nine.text, AnsiString("9"));
    EXPECT_EQ(std::make_pair(nine.x, nine.y), std::make_pair(kCounterLeft, kCounterTop));
    // Without a narrower "9" there would be no columns left over to examine, and the stale count
    // would be 0 without proving anything.
    ASSERT_LT(nine.extent.width, ten.extent.width);
    const ws::Rgb background = sim.MainFormWindow()->PixelAt(0, 0);
    int stale = 0;
    for (std::size_t i = 0; i < oldBoxAtNine.size(); ++i) {
        // The pixels were stored column by column, so dividing the index by the box's height gives
        // the column: with a height of 24, index 50 would lie in column 2.
        const int x = ten.x + static_cast<int>(i) / ten.extent.height;
        if (x >= nine.x + nine.extent.width && oldBoxAtNine[i] != background) ++stale;
    }
    EXPECT_EQ(stale, 0);
}

TEST(Countdown, EveryWayOfDismissingTheNoticeEndsTheProgram) {
    for (Dismissal how : {Dismissal::Enter, Dismissal::Escape, Dismissal::OkButton, Dismissal::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(how));
        HeadlessBackend sim;
        DismissMessages(sim, how, 700);
        EXPECT_EQ(ExecuteProgram(sim), 0);
        EXPECT_EQ(sim.Dialogs().size(), 1u);
        // Opened at 30000 and dismissed 700 later. The clock must also stand at 30700 when the
        // program returns, so nothing keeps it running after the notice.
        EXPECT_EQ(sim.Dialogs()[0]->closedAt, 30700);
        EXPECT_TRUE(sim.MainFormWindow()->destroyed);
        EXPECT_EQ(sim.Now(), 30700);
    }
}

TEST(Countdown, TheNoticeGivesWayWhenTheProgramIsAskedToEnd) {
    for (bool sessionEnds : {false, true}) {
        HeadlessBackend sim;
        // Nothing here dismisses the notice, so only the request at 33000, three seconds after it
        // opens, can close it and let the run end.
        sim.onDialog = [&](SimWindow&) {
            sim.At(33000, [&] {
                if (sessionEnds)
                    sim.EndSession();
                else
                    sim.RequestClose(*sim.MainFormWindow());
            });
        };
        EXPECT_EQ(ExecuteProgram(sim), 0);
        EXPECT_EQ(sim.Now(), 33000);
        EXPECT_EQ(sim.Dialogs()[0]->closedAt, 33000);
    }
}

TEST(Countdown, WhileTheNoticeIsOpenTheProgramTakesInputOnlyThere) {
    HeadlessBackend sim;
    // Both start as true so that the checks below fail if the scheduled step never runs.
    bool formEnabled = true, appEnabled = true;
    sim.onDialog = [&](SimWindow& notice) {
        sim.At(31000, [&] {
            formEnabled = sim.MainFormWindow()->enabled;
            appEnabled = sim.AppWindow()->enabled;
            // Keys typed at the warning screen go nowhere.
            sim.PressKey(*sim.MainFormWindow(), ws::Key::Enter);
        });
        sim.At(32000, [&] { sim.PressKey(notice, ws::Key::Enter); });
    };
    ASSERT_EQ(ExecuteProgram(sim), 0);
    EXPECT_FALSE(formEnabled);
    EXPECT_FALSE(appEnabled);
    // Closing at 32000 and not at 31000 shows that the first Enter, sent to the disabled form, did
    // not reach the notice.
    EXPECT_EQ(sim.Dialogs()[0]->closedAt, 32000);
}

TEST(Countdown, TheCounterNarrowsFromItsLeftEdge) {
    HeadlessBackend sim;
    DismissMessages(sim, Dismissal::Enter);
    ASSERT_EQ(ExecuteProgram(sim), 0);
    std::map<std::string, int> widths;
    // The filter accepts any x from 540 on, wider than the counter's own position, so that a
    // counter drawn elsewhere is recorded as -1 and fails the width checks instead of being
    // skipped.
    for (const headless::TextDraw& draw : sim.TextDraws())
        if (draw.y == kCounterTop && draw.font.height == -24 && draw.color == 0xFF0000 && draw.x >= 540)
            widths[draw.text.Bytes()] = draw.x == kCounterLeft ? draw.extent.width : -1;
    // These widths explain the pixels probed below: 18 from the left lies inside the old "10" but
    // beyond a single digit's 12, while 6 lies within the digit.
    EXPECT_EQ(widths["10"], 24);
    EXPECT_EQ(widths["9"], 12);
    // Where "10" ended, the last frame shows the window's black, not a stale digit.
    EXPECT_EQ(sim.MainFormWindow()->PixelAt(kCounterLeft + 18, kCounterTop + 10), 0x000000u);
    EXPECT_EQ(sim.MainFormWindow()->PixelAt(kCounterLeft + 6, kCounterTop + 10), 0xFF0000u);
}

}  // namespace
