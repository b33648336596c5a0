// A window's paints over its two buffers, played against the plan: ticks that change parts of
// the window, the compositor holding and releasing buffers, resizes. Each buffer and the screen
// are modelled pixel by pixel (a pixel holds the tick that last painted it), so a buffer handed
// over with an older picture anywhere, or a change the damage leaves out, is seen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "vcl/ws/wayland/present_plan.h"

namespace {

using wayland::PlanPresent;
using wayland::PresentInput;
using wayland::PresentPlan;
using wayland::Region;

struct Tick {
    std::vector<ws::Rect> changed;  // none: the whole window (as when first shown)
    int expectBuffer;               // -1: both are held, the paint waits
    std::optional<std::vector<ws::Rect>> expectRepaint = std::nullopt;
};
struct Release {
    int buffer;
};
struct Resize {
    ws::Size size;
};
using Step = std::variant<Tick, Release, Resize>;

using Pixels = std::vector<int>;

// The window, its buffers and the compositor's screen, as the backend drives them.
class Window {
public:
    explicit Window(ws::Size size) : size_(size), picture_(Area(size), 0) {}

    void Run(const Step& step, const std::string& where) {
        if (const auto* release = std::get_if<Release>(&step)) {
            buffers_[release->buffer].held = false;
        } else if (const auto* resize = std::get_if<Resize>(&step)) {
            // The buffer's size alone changes (a new scale, or the window's size): the window
            // is not told to repaint all, the size tells.
            size_ = resize->size;
            picture_.assign(Area(size_), ++tick_);
        } else {
            Paint(std::get<Tick>(step), where);
        }
    }

private:
    struct Buffer {
        bool made = false, held = false;
        ws::Size size;
        Region stale;
        Pixels pixels;
    };

    static std::size_t Area(ws::Size size) { return static_cast<std::size_t>(size.width * size.height); }
    std::size_t At(int x, int y) const { return static_cast<std::size_t>(y * size_.width + x); }
    static bool Inside(const Region& region, int x, int y) {
        for (const ws::Rect& r : region.Rects())
            if (x >= r.left && x < r.Right() && y >= r.top && y < r.Bottom()) return true;
        return false;
    }

    void Paint(const Tick& tick, const std::string& where) {
        ++tick_;
        if (tick.changed.empty()) {
            whole_ = true;
            picture_.assign(Area(size_), tick_);
        }
        for (const ws::Rect& rect : tick.changed) {
            changed_.Add(rect);
            for (int y = std::max(0, rect.top); y < std::min(size_.height, rect.Bottom()); ++y)
                for (int x = std::max(0, rect.left); x < std::min(size_.width, rect.Right()); ++x)
                    picture_[At(x, y)] = tick_;
        }
        PresentInput input{.size = size_,
                           .presentedSize = presentedSize_,
                           .whole = whole_,
                           .changed = changed_,
                           .buffers = {}};
        for (std::size_t i = 0; i < 2; ++i)
            input.buffers[i] = {buffers_[i].made, buffers_[i].held, buffers_[i].size, buffers_[i].stale};
        const PresentPlan plan = PlanPresent(input);
        ASSERT_EQ(plan.buffer, tick.expectBuffer) << where;
        if (plan.buffer < 0) return;  // what changed waits with the window
        whole_ = false;
        changed_.Clear();
        if (tick.expectRepaint) {
            EXPECT_EQ(plan.repaint.Rects(), *tick.expectRepaint) << where;
        }
        if (plan.damage.empty()) return;
        Buffer& buffer = buffers_[static_cast<std::size_t>(plan.buffer)];
        if (plan.make) buffer = {true, false, size_, {}, Pixels(Area(size_), -1)};
        for (std::size_t i = 0; i < 2; ++i) buffers_[i].stale = plan.staleAfter[i];
        for (int y = 0; y < size_.height; ++y)
            for (int x = 0; x < size_.width; ++x)
                if (Inside(plan.repaint, x, y)) buffer.pixels[At(x, y)] = picture_[At(x, y)];
        // What the compositor is handed is the window's picture, all of it.
        EXPECT_EQ(buffer.pixels, picture_) << where << ": the buffer lags behind the window";
        // What it is told changed covers every pixel that differs from what it showed.
        if (screen_.size() != buffer.pixels.size()) screen_.assign(buffer.pixels.size(), -2);
        for (int y = 0; y < size_.height; ++y)
            for (int x = 0; x < size_.width; ++x)
                if (screen_[At(x, y)] != buffer.pixels[At(x, y)]) {
                    EXPECT_TRUE(Inside(plan.damage, x, y))
                        << where << ": undamaged change at " << x << "," << y;
                }
        screen_ = buffer.pixels;
        buffer.held = true;
        presentedSize_ = size_;
    }

    ws::Size size_, presentedSize_;
    Pixels picture_, screen_;
    Buffer buffers_[2];
    Region changed_;
    bool whole_ = true;
    int tick_ = 0;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

const ws::Rect kCounter{2, 1, 2, 1}, kBar{0, 3, 8, 1}, kCorner{6, 0, 2, 2};

TEST(WaylandPresent, TicksReleasesAndResizesOverTwoBuffers) {
    const std::vector<Case> cases = {
        {"first picture, then a compositor that releases at once: one buffer, only what changed",
         {Tick{{}, 0, {{{0, 0, 8, 4}}}}, Release{0}, Tick{{kCounter}, 0, {{kCounter}}}, Release{0},
          Tick{{kBar}, 0, {{kBar}}}}},
        {"the first buffer held: the second is made whole, the first catches up on its release",
         {Tick{{}, 0}, Tick{{kCounter}, 1, {{{0, 0, 8, 4}}}}, Release{0}, Tick{{kBar}, 0, {{kCounter, kBar}}},
          Release{1}, Tick{{kCorner}, 1, {{kCorner, kBar}}}}},
        {"both held: the paint waits, and what changed meanwhile goes with the next",
         {Tick{{}, 0}, Tick{{kCounter}, 1}, Tick{{kBar}, -1}, Tick{{kCorner}, -1}, Release{0}, Tick{{}, 0}}},
        {"both held, then a tick with nothing new after the release still brings the waiting change",
         {Tick{{}, 0}, Tick{{kCounter}, 1}, Tick{{kBar}, -1}, Release{0}, Tick{{{20, 20, 1, 1}}, 0}}},
        {"a change outside the window presents nothing",
         {Tick{{}, 0}, Release{0}, Tick{{{9, 0, 3, 3}}, 0, {{}}}}},
        {"a resize: the buffer is made again at the new size, all of it painted",
         {Tick{{}, 0}, Release{0}, Tick{{kCounter}, 0}, Resize{{10, 6}}, Release{0},
          Tick{{kCounter}, 0, {{{0, 0, 10, 6}}}}, Release{0}, Tick{{kCorner}, 0, {{kCorner}}}}},
        {"a resize while one is held: the free one is made at the new size, the old one again later",
         {Tick{{}, 0}, Release{0}, Tick{{kCounter}, 0}, Resize{{6, 5}}, Tick{{kCounter}, 1, {{{0, 0, 6, 5}}}},
          Release{0}, Tick{{kBar}, 0, {{{0, 0, 6, 5}}}}, Release{1},
          Tick{{kCounter}, 1, {{kCounter, {0, 3, 6, 1}}}}}},
    };
    for (const Case& c : cases) {
        Window window({8, 4});
        for (std::size_t i = 0; i < c.steps.size(); ++i)
            window.Run(c.steps[i], std::string(c.name) + ", step " + std::to_string(i + 1));
    }
}

}  // namespace
