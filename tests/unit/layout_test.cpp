// The warning screen's layout as the window system receives it, and its scaling to the display.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "simulation.h"
#include "vcl/image_files.h"
#include "warning_screen/unit1.h"

namespace {

using headless::HeadlessBackend;
using headless::SimWindow;

// Builds the warning screen on `sim` and hands it to `check` while it is up.
template <class Check>
void WithWarningScreen(HeadlessBackend& sim, Check check) {
    // The message loop is not run, so the check sees the form as CreateForm left it. The
    // application ends with this function, so the check must not keep the reference.
    TApplication application(sim);
    TForm1* form = nullptr;
    application.CreateForm(form);
    check(*form);
}

TEST(Layout, TheFormIsABorderlessMaximizedTranslucentBlackWindow) {
    HeadlessBackend sim;
    // Arranged before the run, because ExecuteProgram returns only after the notice has been
    // answered.
    DismissMessages(sim, Dismissal::Enter);
    ASSERT_EQ(ExecuteProgram(sim), 0);
    const SimWindow& form = *sim.MainFormWindow();
    EXPECT_EQ(form.caption.Bytes(), "\x8A\xEB\x8C\xAF");  // 危険
    // The first recorded state is already Maximized: the window is not shown in its normal size
    // beforehand.
    EXPECT_EQ(form.stateHistory.front().second, ws::WindowState::Maximized);
    EXPECT_EQ(form.opacity, 200);
    // These are the bounds kept for the normal state, even though the window is maximized.
    EXPECT_EQ(form.bounds, (ws::Rect{0, 0, 839, 622}));  // poDefault: the top-left corner
    EXPECT_EQ(form.icon.argb, sim.AppWindow()->icon.argb);
    // This point lies beyond 839 by 622, so it shows that the black covers the maximized area and
    // not just the design size.
    EXPECT_EQ(form.PixelAt(1000, 900), 0x000000u);
    EXPECT_EQ(form.PixelAt(5, 5), 0x000000u);
}

struct Place {
    const char* name;
    int left, top;
};

TEST(Layout, AtNinetySixPixelsPerInchNothingIsScaled) {
    HeadlessBackend sim;
    WithWarningScreen(sim, [](TForm1& form) {
        const Place places[] = {{"Image1", 496, 232}, {"Label1", 352, 608}, {"Label2", 192, 456},
                                {"Label3", 464, 392}, {"Label4", 424, 112}, {"Label5", 558, 652},
                                {"Label6", 387, 656}, {"Label7", 620, 655}};
        for (const Place& p : places) {
            auto* control = dynamic_cast<TControl*>(form.FindComponent(p.name));
            // The cast gives null both for a missing component and for one that is not a control;
            // stopping here protects the reads below.
            ASSERT_NE(control, nullptr) << p.name;
            EXPECT_EQ(control->Left(), p.left) << p.name;
            EXPECT_EQ(control->Top(), p.top) << p.name;
        }
        // The frame is 41 pixels square, larger than the 32-pixel picture it holds.
        EXPECT_EQ(form.Image1->BoundsRect(), (ws::Rect{496, 232, 41, 41}));
        for (TLabel* label : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5})
            EXPECT_EQ(label->Font().Height(), -24) << label->Name().Bytes();
        for (TLabel* label : {form.Label6, form.Label7}) EXPECT_EQ(label->Font().Height(), -19);
        EXPECT_EQ(form.RestoredBounds().width, 839);
        EXPECT_EQ(form.RestoredBounds().height, 622);
    });
}

TEST(Layout, ScalesByTheWindowFontsTextHeight) {
    // How the window's own font is found: present, replaced by another face, or present with
    // taller text than usual.
    enum WindowFace { Installed, Substituted, InstalledTaller };
    // Positions and sizes grow by the text height over 12, rounded to nearest. At 120 ppi the
    // height is 15: 496 becomes 620, 41 becomes 51 (51.25) and 622 becomes 778 (777.5). Font
    // heights match a path through whole points instead: at 144 ppi, 19 * 72 / 144 = 9.5 gives 10
    // points, times 18 / 12 is 15, and 15 * 144 / 72 = 30, where scaling 19 directly would give
    // 28.5.
    const struct {
        int pixelsPerInch;
        WindowFace face;
        ws::Rect image;
        int label2Left, label2Top;
        int big, small;  // label font heights
        int clientWidth, clientHeight;
    } cases[] = {
        {96, Installed, {496, 232, 41, 41}, 192, 456, -24, -19, 839, 622},
        {120, Installed, {620, 290, 51, 51}, 240, 570, -30, -23, 1049, 778},
        {144, Installed, {744, 348, 62, 62}, 288, 684, -36, -30, 1259, 933},
        // A substitute's taller text (14 at 12, 17 at 15, 28 at 24) does not count: the face's
        // own height at the density does.
        {96, Substituted, {496, 232, 41, 41}, 192, 456, -24, -19, 839, 622},
        {120, Substituted, {620, 290, 51, 51}, 240, 570, -30, -23, 1049, 778},
        {192, Substituted, {992, 464, 82, 82}, 384, 912, -48, -37, 1678, 1244},
        // The face installed with taller text, as with a larger system font: M = 14.
        {96, InstalledTaller, {579, 271, 48, 48}, 224, 532, -28, -21, 979, 726},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixelsPerInch << " ppi, window face " << c.face);
        HeadlessBackend sim;
        // Density, missing faces and text sizes must be set before the form is created, since it
        // is scaled while being built.
        sim.pixelsPerInch = c.pixelsPerInch;
        if (c.face == Substituted) sim.missingFaces.push_back(Sjis("ＭＳ Ｐゴシック"));
        // Makes "0" at an em of 12 measure 14 high, so that everything grows by 14 / 12: 839
        // becomes 979.
        if (c.face == InstalledTaller) sim.textExtents[{AnsiString("0"), 12}] = {6, 14};
        WithWarningScreen(sim, [&](TForm1& form) {
            EXPECT_EQ(form.Image1->BoundsRect(), c.image);
            EXPECT_EQ(form.Label2->Left(), c.label2Left);
            EXPECT_EQ(form.Label2->Top(), c.label2Top);
            EXPECT_EQ(form.Label1->Font().Height(), c.big);
            EXPECT_EQ(form.Label5->Font().Height(), c.big);
            EXPECT_EQ(form.Label6->Font().Height(), c.small);
            EXPECT_EQ(form.RestoredBounds().width, c.clientWidth);
            EXPECT_EQ(form.RestoredBounds().height, c.clientHeight);
            // Labels size themselves to their text in the scaled font.
            EXPECT_EQ(form.Label5->Height(), -c.big);
        });
    }
}

// The colours of the picture's pixels from the bitmap as built.
Bitmap BuiltSkull() {
    // Read independently of the program's own resources, so that the painted window is compared
    // with the source picture.
    std::ifstream file(KIKEN_SKULL_BMP, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return DecodeBmp(bytes.str());
}

TEST(Layout, TheSkullStandsOnTheWindowWithoutItsWhiteBackground) {
    HeadlessBackend sim;
    DismissMessages(sim, Dismissal::Enter);
    ASSERT_EQ(ExecuteProgram(sim), 0);
    const SimWindow& form = *sim.MainFormWindow();
    const Bitmap skull = BuiltSkull();
    ASSERT_EQ(skull.width, 32);
    ASSERT_EQ(skull.At(0, 31), 0xFFFFFFu);
    int white = 0;
    // Walks the whole 41-pixel frame, not only the picture, to catch a picture that is stretched
    // or a frame that is filled.
    for (int y = 0; y < 41; ++y) {
        for (int x = 0; x < 41; ++x) {
            // Keeps At inside the 32 by 32 picture; the strip beyond it is treated as white, that
            // is, as see-through.
            const bool inPicture = x < 32 && y < 32;
            const std::uint32_t source = inPicture ? skull.At(x, y) : 0xFFFFFFu;
            if (inPicture && source == 0xFFFFFFu) ++white;
            // White and the frame beyond the picture show the window's black.
            const std::uint32_t expected = source == 0xFFFFFFu ? 0x000000u : source;
            // PixelAt gives the painted colour without the window's opacity of 200 mixed in, so
            // the picture's colours are expected unchanged. The first wrong pixel ends the test,
            // which avoids hundreds of messages.
            ASSERT_EQ(form.PixelAt(496 + x, 232 + y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(white, 152);
    // The icon is the same picture with the white masked out.
    const ws::Image& icon = sim.AppWindow()->icon;
    // Comparing the two conditions checks both directions: white pixels are see-through and the
    // others are not.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(icon.At(x, y) >> 24 == 0, skull.At(x, y) == 0xFFFFFFu) << x << "," << y;
}

TEST(Layout, CaptionsReachTheLabelsInCodePage932) {
    HeadlessBackend sim;
    WithWarningScreen(sim, [](TForm1& form) {
        // 注意！　強制終了は出来ません。: the full-width "!" (81 49), the ideographic space (81 40)
        // and full stop (81 42).
        EXPECT_EQ(
            form.Label1->Caption().Bytes(),
            "\x92\x8D\x88\xD3\x81\x49\x81\x40\x8B\xAD\x90\xA7\x8F\x49\x97\xB9\x82\xCD\x8F\x6F\x97\x88\x82\xDC"
            "\x82\xB9\x82\xF1\x81\x42");
        // ...しないと、ハード...: the ideographic comma (81 41) and the long mark (81 5B).
        const std::string label2 = form.Label2->Caption().Bytes();
        EXPECT_NE(label2.find("\x82\xC6\x81\x41\x83\x6E\x81\x5B\x83\x68"), std::string::npos);
        // The last two bytes are the full-width "!", so the text was not cut at its end.
        EXPECT_EQ(label2.substr(label2.size() - 2), "\x81\x49");
        EXPECT_EQ(form.Label5->Caption().Bytes(), "30");
        EXPECT_EQ(form.Label6->Caption().Bytes(), "\x95\xF6\x89\xF3\x82\xDC\x82\xC5\x81\x40\x82\xA0\x82\xC6");
        // ＭＳ Ｐゴシック with an ordinary space.
        EXPECT_EQ(form.Label1->Font().Name().Bytes(),
                  "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E");
        // The one-byte "$" comes before two-byte characters, so the name has to pass through with
        // both kinds mixed.
        EXPECT_EQ(form.Label5->Font().Name().Bytes(), "$\x82\x69\x82\x72\x83\x53\x83\x56\x83\x62\x83\x4E");
        for (TLabel* label : {form.Label1, form.Label5, form.Label6})
            EXPECT_EQ(label->Font().Charset(), SHIFTJIS_CHARSET);
        EXPECT_EQ(form.Label3->Color(), clBlack);
        EXPECT_EQ(form.Label1->Font().Color(), clFuchsia);
        EXPECT_EQ(form.Label2->Font().Color(), clLime);
        EXPECT_EQ(form.Label3->Font().Color(), clRed);
    });
}

TEST(Layout, WithItsDesignExtentsTheTextsReachX876AndY676) {
    HeadlessBackend sim;
    // Text sizes for the simulated window system, found by caption and em. The ems 24 and 19 are
    // the labels' unscaled font heights.
    const struct {
        const char* caption;
        int em;
        ws::Size size;
    } extents[] = {
        {"注意！　強制終了は出来ません。", 24, {340, 24}},
        {"大至急終了しないと、ハードディスクが逝っちゃうかもしれませんよ！", 24, {684, 24}},
        {"危険！！", 24, {96, 24}},
        {"がはははは！！！", 24, {192, 24}},
        {"30", 24, {24, 24}},
        {"崩壊まで　あと", 19, {127, 19}},
        {"秒", 19, {19, 19}},
    };
    // Stored before the form exists, because the labels take their size from their text when they
    // are built.
    for (const auto& e : extents) sim.textExtents[{Sjis(e.caption), e.em}] = e.size;
    WithWarningScreen(sim, [](TForm1& form) {
        // The furthest edges over all controls. Label2 sets the right one, 192 + 684 = 876, and
        // Label5 the bottom, 652 + 24 = 676, one pixel below Label6 at 656 + 19 = 675.
        int right = 0, bottom = 0;
        for (TControl* control : form.Controls()) {
            right = std::max(right, control->BoundsRect().Right());
            bottom = std::max(bottom, control->BoundsRect().Bottom());
        }
        EXPECT_EQ(right, 876);
        EXPECT_EQ(form.Label2->BoundsRect().Right(), 876);
        EXPECT_EQ(bottom, 676);
        EXPECT_EQ(form.Label5->BoundsRect().Bottom(), 676);
        // The bottom line reads Label6, the counter, Label7 from left to right.
        EXPECT_LE(form.Label6->BoundsRect().Right(), form.Label5->Left());
        // The counter ends at 558 + 24 = 582, which leaves a gap before Label7 at 620.
        EXPECT_LE(form.Label5->BoundsRect().Right(), form.Label7->Left());
    });
}

}  // namespace
