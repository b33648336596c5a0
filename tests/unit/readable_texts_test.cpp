// What the warning screen tells screen readers: its texts as drawn, in reading order, and the
// counter's every change.
#include <gtest/gtest.h>

#include "simulation.h"

namespace {

using headless::HeadlessBackend;
using headless::SimWindow;

std::vector<std::string> Utf8Texts(const std::vector<ws::ReadableText>& texts) {
    std::vector<std::string> utf8;
    for (const ws::ReadableText& t : texts) utf8.push_back(t.text.ToUtf8());
    return utf8;
}

TEST(ReadableTexts, WarningScreenReadsItsTextsAsDrawnLineByLine) {
    HeadlessBackend sim;
    DismissMessages(sim, Dismissal::Enter);
    ASSERT_EQ(ExecuteProgram(sim), 0);
    const SimWindow& form = *sim.MainFormWindow();
    ASSERT_FALSE(form.readableTexts.empty());
    const std::vector<ws::ReadableText>& first = form.readableTexts.front().second;

    // Top to bottom; the counter stands a few pixels higher than the words around it and is
    // still read between them.
    EXPECT_EQ(Utf8Texts(first),
              (std::vector<std::string>{"がはははは！！！", "危険！！",
                                        "大至急終了しないと、ハードディスクが逝っちゃうかもしれませんよ！",
                                        "注意！　強制終了は出来ません。", "崩壊まで　あと", "30", "秒"}));

    // Each text is where it was drawn, with the extent it was drawn with.
    for (const ws::ReadableText& readable : first) {
        bool drawn = false;
        for (const headless::TextDraw& draw : sim.TextDraws())
            drawn = drawn || (draw.text == readable.text && draw.x == readable.bounds.left &&
                              draw.y == readable.bounds.top && draw.extent.width == readable.bounds.width &&
                              draw.extent.height == readable.bounds.height);
        EXPECT_TRUE(drawn) << readable.text.ToUtf8();
    }
}

TEST(ReadableTexts, EachSecondOnlyTheCounterChanges) {
    HeadlessBackend sim;
    DismissMessages(sim, Dismissal::Enter);
    ASSERT_EQ(ExecuteProgram(sim), 0);
    const auto& told = sim.MainFormWindow()->readableTexts;
    ASSERT_FALSE(told.empty());
    const std::vector<ws::ReadableText>& start = told.front().second;
    const auto counter =
        std::find_if(start.begin(), start.end(), [](const auto& t) { return t.text == "30"; });
    ASSERT_NE(counter, start.end());
    const std::size_t at = static_cast<std::size_t>(counter - start.begin());

    std::vector<std::string> counts;
    for (const auto& [time, texts] : told) {
        ASSERT_EQ(texts.size(), start.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i == at) continue;
            EXPECT_EQ(texts[i], start[i]) << "at " << time << " ms";
        }
        if (counts.empty() || counts.back() != texts[at].text.Bytes())
            counts.push_back(texts[at].text.Bytes());
    }
    std::vector<std::string> expected;
    for (int n = 30; n >= 0; --n) expected.push_back(std::to_string(n));
    EXPECT_EQ(counts, expected);
}

}  // namespace
