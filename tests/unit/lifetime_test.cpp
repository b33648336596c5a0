// Start-up, closing, the taskbar entry and the start-up request, on the simulated window system.
#include <gtest/gtest.h>

#include "simulation.h"
#include "vcl/exceptions.h"

namespace {

using headless::HeadlessBackend;
using headless::Millis;
using headless::SimWindow;

// The three ways to end the program from outside: closing the screen itself, closing its taskbar
// entry, and the end of the session.
enum class Closer { WarningScreen, TaskbarEntry, SessionEnd };

TEST(Lifetime, ClosingBeforeZeroEndsAtOnceWithoutTheNotice) {
    for (Closer closer : {Closer::WarningScreen, Closer::TaskbarEntry, Closer::SessionEnd}) {
        // The moment of start, a point between two ticks, and the last millisecond before the
        // countdown reaches zero at 30000.
        for (Millis at : {Millis{0}, Millis{5500}, Millis{29999}}) {
            SCOPED_TRACE(testing::Message() << "closer " << static_cast<int>(closer) << " at " << at);
            HeadlessBackend sim;
            // The windows do not exist yet when this is arranged, so they are looked up inside the
            // handler, once the program is running.
            sim.At(at, [&] {
                switch (closer) {
                    case Closer::WarningScreen:
                        sim.RequestClose(*sim.MainFormWindow());
                        break;
                    case Closer::TaskbarEntry:
                        sim.RequestClose(*sim.AppWindow());
                        break;
                    case Closer::SessionEnd:
                        sim.EndSession();
                        break;
                }
            });
            EXPECT_EQ(ExecuteProgram(sim), 0);
            // The simulated clock stands at the moment of closing, so nothing was waited for
            // afterwards.
            EXPECT_EQ(sim.Now(), at);
            // One beep for each full second: 5500 / 1000 gives 5 and 29999 / 1000 gives 29.
            EXPECT_EQ(sim.Beeps().size(), static_cast<std::size_t>(at / 1000));
            EXPECT_TRUE(sim.Dialogs().empty());
            EXPECT_TRUE(sim.MainFormWindow()->destroyed);
        }
    }
}

TEST(Lifetime, TheTaskbarEntryCarriesTitleAndIconAndOwnsTheWarningScreen) {
    HeadlessBackend sim;
    sim.executablePath = Sjis("C:\\Tools\\ABC.exe");
    DismissMessages(sim, Dismissal::Enter);
    ASSERT_EQ(ExecuteProgram(sim), 0);
    const SimWindow& app = *sim.AppWindow();
    // The title comes from the program's file name without folder and extension, with a capital
    // first and small letters after: ABC.exe becomes Abc.
    EXPECT_EQ(app.caption, AnsiString("Abc"));
    EXPECT_EQ(app.icon.width, 32);
    // The owner is compared by address: it must be this very taskbar window.
    EXPECT_EQ(sim.MainFormWindow()->owner, &app);
    EXPECT_EQ(sim.MainFormWindow()->caption, Sjis("危険"));
    // The notice carries the application's title, not the caption of the warning screen.
    EXPECT_EQ(sim.Dialogs()[0]->dialog.caption, AnsiString("Abc"));
}

// The window states a window went through, in order.
std::vector<ws::WindowState> States(const SimWindow& window) {
    // Leaves out the times, so that tests can compare the order of states alone.
    std::vector<ws::WindowState> states;
    for (const auto& [time, state] : window.stateHistory) states.push_back(state);
    return states;
}

TEST(Lifetime, StartedMinimizedItCountsOnAndRestoresInTheNormalState) {
    HeadlessBackend sim;
    sim.showRequest = ws::ShowRequest::MinimizedNoActivate;
    // Noted while the program runs; after the end the window's state would no longer tell how it
    // was at this moment.
    ws::WindowState formWhileMinimized{};
    // Half a second after the tenth tick, so that the restore does not fall together with a tick.
    sim.At(10500, [&] {
        formWhileMinimized = sim.MainFormWindow()->state;
        sim.RestoreApp();
    });
    DismissMessages(sim, Dismissal::Enter);
    ASSERT_EQ(ExecuteProgram(sim), 0);
    EXPECT_EQ(formWhileMinimized, ws::WindowState::Hidden);
    // All 30 beeps came, although the screen was hidden for the first ten of them.
    EXPECT_EQ(sim.Beeps().size(), 30u);
    const SimWindow& form = *sim.MainFormWindow();
    EXPECT_EQ(States(*sim.AppWindow()).front(), ws::WindowState::Minimized);
    ASSERT_FALSE(form.stateHistory.empty());
    // The first recorded state dates from the restore, so the screen was not shown before it. It
    // appears as Normal, not Maximized as in an ordinary start.
    EXPECT_EQ(form.stateHistory.front(), std::make_pair(Millis{10500}, ws::WindowState::Normal));
    EXPECT_EQ(form.bounds, (ws::Rect{0, 0, 839, 622}));
}

TEST(Lifetime, MinimizingTheTaskbarEntryTakesTheMaximizedScreenAlong) {
    // Both requests must give the same course, as the form is maximized either way.
    for (ws::ShowRequest request : {ws::ShowRequest::Default, ws::ShowRequest::Maximized}) {
        HeadlessBackend sim;
        sim.showRequest = request;
        // The screen is away from 3500 to 6500, so the ticks at 4000, 5000 and 6000 fall while it
        // is minimized and still have to count.
        sim.At(3500, [&] { sim.MinimizeApp(); });
        sim.At(6500, [&] { sim.RestoreApp(); });
        DismissMessages(sim, Dismissal::Enter);
        ASSERT_EQ(ExecuteProgram(sim), 0);
        using S = ws::WindowState;
        // The screen goes to Hidden, not Minimized, and comes back Maximized. The last Hidden
        // belongs to the program's end.
        EXPECT_EQ(States(*sim.MainFormWindow()),
                  (std::vector<S>{S::Maximized, S::Hidden, S::Maximized, S::Hidden}));
        EXPECT_EQ(States(*sim.AppWindow()), (std::vector<S>{S::Normal, S::Minimized, S::Normal, S::Hidden}));
        EXPECT_EQ(sim.Beeps().size(), 30u);
    }
}

// Whichever window the window manager minimizes or restores, even a disabled one behind the
// notice, the core moves every window together, and the notice comes back in front of the
// warning screen with the keyboard.
TEST(Lifetime, MinimizeAndRestoreWithTheNoticeOpenBringItBackInFront) {
    enum class Target { TaskbarEntry, Notice, WarningScreen };
    for (Target target : {Target::TaskbarEntry, Target::Notice, Target::WarningScreen}) {
        SCOPED_TRACE(static_cast<int>(target));
        HeadlessBackend sim;
        bool inFrontAtEnter = false;
        ws::WindowState formWhileMinimized{};
        // Runs when the notice opens, at 30000, and plans the rest from there: minimize at 31000,
        // restore at 32000, Enter at 33000.
        sim.onDialog = [&](SimWindow& notice) {
            SimWindow& window = target == Target::Notice          ? notice
                                : target == Target::WarningScreen ? *sim.MainFormWindow()
                                                                  : *sim.AppWindow();
            sim.At(sim.Now() + 1000, [&] {
                sim.MinimizeWindow(window);
                // Read straight after minimizing, so the form must already have followed,
                // whichever window was the target.
                formWhileMinimized = sim.MainFormWindow()->state;
            });
            sim.At(sim.Now() + 2000, [&] { sim.RestoreWindow(window); });
            sim.At(sim.Now() + 3000, [&] {
                // A higher stack order is nearer the front. It is noted before Enter, which closes
                // the notice.
                inFrontAtEnter = notice.stackOrder > sim.MainFormWindow()->stackOrder;
                sim.PressKey(notice, ws::Key::Enter);
            });
        };
        ASSERT_EQ(ExecuteProgram(sim), 0);
        using S = ws::WindowState;
        const SimWindow& notice = *sim.Dialogs().at(0);
        EXPECT_EQ(States(notice), (std::vector<S>{S::Normal, S::Hidden, S::Normal, S::Hidden}));
        // Closing exactly at 33000 shows that Enter reached the restored notice and that
        // minimizing had not closed it earlier.
        EXPECT_EQ(notice.closedAt, Millis{33000});
        EXPECT_EQ(formWhileMinimized, S::Hidden);
        EXPECT_EQ(States(*sim.AppWindow()), (std::vector<S>{S::Normal, S::Minimized, S::Normal, S::Hidden}));
        EXPECT_TRUE(inFrontAtEnter);
        EXPECT_EQ(sim.Beeps().size(), 30u);
    }
}

// A window system's error while running (an X protocol error of ours) is reported as an event
// handler's error is, and the countdown goes on; one that cost the connection (a Wayland
// protocol error) leaves nothing to show a report on, and goes up to the program's entry.
TEST(Lifetime, AWindowSystemErrorWhileCountingIsReportedAndTheCountdownGoesOn) {
    HeadlessBackend sim;
    sim.At(5500, [] {
        // The false says that the connection still works, so the program can show a report and go
        // on.
        throw ws::WindowSystemError("X protocol error: BadAlloc in request X_CreatePixmap", false);
    });
    sim.onDialog = [&sim](SimWindow& dialog) {
        // The report is answered after 300 ms, at 5800 and so before the tick at 6000; the notice
        // at the end gets a full second.
        sim.At(sim.Now() + (dialog.dialog.icon == ws::MessageIcon::Error ? 300 : 1000),
               [&sim, &dialog] { sim.PressKey(dialog, ws::Key::Enter); });
    };
    ASSERT_EQ(ExecuteProgram(sim), 0);
    const std::vector<SimWindow*> dialogs = sim.Dialogs();
    // The report first, then the usual notice at zero, which shows that the countdown ran to its
    // end.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0]->openedAt, 5500);
    // The report adds a full stop to the message, which was thrown without one.
    EXPECT_EQ(dialogs[0]->dialog.text, AnsiString("X protocol error: BadAlloc in request X_CreatePixmap."));
    EXPECT_EQ(sim.Beeps().size(), 30u);
}

TEST(Lifetime, AWindowSystemErrorThatCostTheConnectionEndsTheProgramWithoutAReport) {
    HeadlessBackend sim;
    // The true says that the connection is gone, so the error has to leave ExecuteProgram instead
    // of turning into a dialog.
    sim.At(5500, [] { throw ws::WindowSystemError("Wayland protocol error 2 on wl_surface@3", true); });
    EXPECT_THROW(ExecuteProgram(sim), ws::WindowSystemError);
    EXPECT_TRUE(sim.Dialogs().empty());
}

// The start-up report: "<kind>がモジュール <file> の <address> で発生しました。" CR LF "<message>".
void ExpectStartupReport(HeadlessBackend& sim, const std::string& kind, const std::string& messageUtf8) {
    const std::vector<SimWindow*> dialogs = sim.Dialogs();
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_EQ(dialogs.size(), 1u);
    const ws::MessageSpec& report = dialogs[0]->dialog;
    EXPECT_EQ(report.caption, Sjis("アプリケーション エラー"));
    EXPECT_EQ(report.icon, ws::MessageIcon::Error);
    EXPECT_EQ(report.buttons, std::vector<AnsiString>{"OK"});
    EXPECT_TRUE(report.taskModal);
    // The report has no owner window, so it cannot depend on one that start-up did not finish.
    EXPECT_EQ(dialogs[0]->owner, nullptr);
    const std::string text = report.text.ToUtf8();
    const std::string head = kind + "がモジュール kiken.exe の ";
    ASSERT_EQ(text.substr(0, head.size()), head) << text;
    // The address differs from build to build, so only its form is checked: eight digits, with
    // capital letters for A to F.
    const std::string address = text.substr(head.size(), 8);
    EXPECT_EQ(address.find_first_not_of("0123456789ABCDEF"), std::string::npos) << address;
    // What follows the address is compared to the end, so that extra text would be noticed too.
    EXPECT_EQ(text.substr(head.size() + 8), " で発生しました。\r\n" + messageUtf8);
}

TEST(StartupError, NoTimerToBeHadIsReportedAndTheLoopNeverRuns) {
    HeadlessBackend sim;
    // Must be set before the run, as the timer is asked for during start-up.
    sim.timersAvailable = false;
    DismissMessages(sim, Dismissal::Enter);
    // A reported start-up error makes the exit code 1, against 0 for an ordinary end.
    EXPECT_EQ(ExecuteProgram(sim), 1);
    ExpectStartupReport(sim, "EOutOfResources", "タイマーを取得できません.");
    EXPECT_TRUE(sim.Beeps().empty());
    // The warning screen never showed.
    for (const SimWindow& window : sim.Windows()) {
        // Only forms are looked at, because the report itself is a window that was shown.
        if (window.kind == headless::WindowKind::Form) {
            EXPECT_TRUE(window.stateHistory.empty());
        }
    }
}

TEST(StartupError, AMalformedLayoutIsReportedTheSameWay) {
    HeadlessBackend sim;
    sim.SetResource("TFORM1", "object Form1: TForm1\n  Colour = clBlack\nend\n");
    DismissMessages(sim, Dismissal::Enter);
    EXPECT_EQ(ExecuteProgram(sim), 1);
    ExpectStartupReport(sim, "EParserError", "TFORM1 line 2: TForm1 has no property Colour.");
    EXPECT_TRUE(sim.Beeps().empty());
}

TEST(StartupError, AMissingIconEndsBeforeAnyWindow) {
    HeadlessBackend sim;
    // An empty value removes the resource, so that looking for the icon fails.
    sim.SetResource("MAINICON", std::nullopt);
    // Unlike the two errors above, this one is not reported in a dialog but leaves ExecuteProgram.
    EXPECT_THROW(ExecuteProgram(sim), EResNotFound);
    // Dialogs would count as windows too, so this also shows that no report was opened.
    EXPECT_TRUE(sim.Windows().empty());
}

}  // namespace
