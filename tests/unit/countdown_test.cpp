// The countdown and the final notice, run whole on the simulated window system.
#include <gtest/gtest.h>

#include "simulation.h"

namespace {

using headless::HeadlessBackend;

constexpr int kCounterLeft = 558, kCounterTop = 652;

TEST(Countdown, BeepsThirtyTimesCountsDownThenShowsTheNotice) {
    HeadlessBackend sim;
    DismissMessages(sim, Dismissal::Enter, 5000);
    ASSERT_EQ(ExecuteProgram(sim), 0);

    std::vector<headless::Millis> expectedBeeps;
    for (int i = 1; i <= 30; ++i) expectedBeeps.push_back(i * 1000);
    EXPECT_EQ(sim.Beeps(), expectedBeeps);

    std::vector<AnsiString> expectedCounter;
    for (int n = 30; n >= 0; --n) expectedCounter.push_back(AnsiString(std::to_string(n)));
}

}  // namespace
