/*
 * Plays the desktop for the program. Creating a window adds a record to a deque and hands back a
 * handle that writes to it; the record stays after the handle is gone, so a test can still read
 * what happened. WaitAndDispatch drives it all: each call does one step, a paint, a scripted
 * action or the due timers, and it alone moves the virtual clock. Input calls go straight to the
 * event receiver given at creation, which is cleared when the handle dies. Windows and fonts
 * passed in are cast to the types defined here, so they must come from this backend.
 */
#include "vcl/ws/headless/headless.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "vcl/ws/embedded_resources.h"

namespace headless {

namespace {

// Longer than any run the program can make: a run past it is stuck.
constexpr Millis kGiveUpAfter = 3'600'000;

// The smallest rectangle around both. An empty one is skipped, or its corner would stretch the
// result: {0,0,10,10} with {20,5,10,10} gives {0,0,30,15}.
ws::Rect Unite(const ws::Rect& a, const ws::Rect& b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

// Rectangles that only touch share no area: {0,0,10,10} and {10,0,5,5} have left and right both 10
// and give the empty rectangle. Callers test for that by a width of 0.
ws::Rect Intersect(const ws::Rect& a, const ws::Rect& b) {
    const int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    const int right = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

// Marks a whole window without knowing its size; Paint cuts it down to the client area. At
// 1,048,576 a side it leaves Unite's sums far from overflowing an int.
constexpr ws::Rect kEverything{0, 0, 1 << 20, 1 << 20};

// Keeps the request beside the measures worked out from it, so that each recorded text can tell
// which font was asked for.
struct Font : ws::Font {
    ws::FontSpec request;
    int em = 0;
    int textHeight = 0;
    bool substitute = false;
};

}  // namespace

// A maximized window fills the screen while its bounds keep the normal rectangle, which counts
// again once the state goes back to Normal.
ws::Size SimWindow::ClientSize(ws::Size screen) const {
    if (state == ws::WindowState::Maximized) return screen;
    return {bounds.width, bounds.height};
}

// The program's handle to a window. It owns nothing: the record belongs to the backend's deque, so
// the backend must outlive the handle.
class HeadlessBackend::Window : public ws::Window {
public:
    Window(HeadlessBackend& backend, SimWindow& window) : backend_(backend), window_(window) {}
    ~Window() override {
        // From here on scripted input for this window does nothing and PaintOne passes it over.
        window_.destroyed = true;
        window_.events = nullptr;
        if (window_.kind == WindowKind::Dialog) {
            window_.closedAt = backend_.now_;
            // Taken at this moment, because the owner may be enabled or disabled again later.
            window_.ownerEnabledAtClose = window_.owner != nullptr && window_.owner->enabled;
            backend_.journal_.push_back("close " + window_.caption.ToUtf8());
        }
        // Ends the state history with Hidden, unless the window was hidden already.
        SetState(ws::WindowState::Hidden);
    }

    SimWindow& Sim() { return window_; }

    void SetCaption(const AnsiString& caption) override { window_.caption = caption; }
    void SetIcon(const ws::Image& icon) override { window_.icon = icon; }
    void SetBounds(const ws::Rect& bounds) override {
        window_.bounds = bounds;
        window_.dirty = kEverything;
    }
    void Show(ws::WindowState state) override {
        // Only showing a window raises it; hiding or minimizing leaves its place. Show A, B, then
        // A again, and they hold 3 and 2, with A in front.
        if (state == ws::WindowState::Normal || state == ws::WindowState::Maximized)
            window_.stackOrder = ++backend_.stackTop_;
        SetState(state);
        window_.dirty = kEverything;
    }
    void SetOpacity(std::uint8_t alpha) override { window_.opacity = alpha; }
    void SetEnabled(bool enabled) override { window_.enabled = enabled; }
    // One rectangle gathers all requests, so two small ones in opposite corners repaint everything
    // between them as well.
    void Invalidate(const ws::Rect& rect) override { window_.dirty = Unite(window_.dirty, rect); }
    void SetReadableTexts(const std::vector<ws::ReadableText>& texts) override {
        window_.readableTexts.emplace_back(backend_.now_, texts);
    }

private:
    // Setting the state a window already has leaves no entry, so the history holds real changes
    // only.
    void SetState(ws::WindowState state) {
        if (state == window_.state) return;
        window_.state = state;
        window_.stateHistory.emplace_back(backend_.now_, state);
    }

    HeadlessBackend& backend_;
    SimWindow& window_;
};

// Lives for one Paint call. Its clip already lies within the frame, and every pixel written is
// tested against that clip, which keeps the index into the pixels in range.
class HeadlessBackend::Canvas : public ws::Canvas {
public:
    Canvas(HeadlessBackend& backend, SimWindow& window, const ws::Rect& clip)
        : backend_(backend), window_(window), clip_(clip) {}

    ws::Size ClientSize() const override { return window_.frameSize; }

    void FillRect(const ws::Rect& rect, ws::Rgb color) override {
        const ws::Rect r = Intersect(rect, clip_);
        const int x0 = r.left, x1 = r.Right(), y0 = r.top, y1 = r.Bottom();
        // Rows lie one after another: in a frame 200 wide, the pixel at (5, 3) has index 3 * 200 +
        // 5 = 605. An empty intersection runs neither loop.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                window_.pixels[static_cast<std::size_t>(y * window_.frameSize.width + x)] = color;
    }

    // Text shows as a box of its extent in its colour: enough to see where it is and how it looks.
    void TextOut(int x, int y, const AnsiString& text, const ws::Font& font, ws::Rgb color) override {
        const auto& f = static_cast<const headless::Font&>(font);
        const ws::Size extent = backend_.TextExtent(font, text);
        // Text wholly outside the clip leaves no record, as nobody would see it. Text partly
        // inside is recorded with its full extent, though FillRect colours only the visible part.
        if (Intersect({x, y, extent.width, extent.height}, clip_).width == 0) return;
        TextDraw draw{backend_.now_, x, y, text, f.request, color, extent};
        // The window's own list is emptied at each paint; the backend's log keeps growing over the
        // whole run.
        window_.texts.push_back(draw);
        backend_.textLog_.push_back(draw);
        FillRect({x, y, extent.width, extent.height}, color);
    }

    void Draw(int x, int y, const ws::Image& image) override {
        for (int row = 0; row < image.height; ++row) {
            for (int col = 0; col < image.width; ++col) {
                const std::uint32_t argb = image.At(col, row);
                const int px = x + col, py = y + row;
                // Alpha only decides whether a pixel is drawn: 0 leaves what is beneath, and any
                // other value replaces it without blending.
                if ((argb >> 24) == 0 || Intersect({px, py, 1, 1}, clip_).width == 0) continue;
                window_.pixels[static_cast<std::size_t>(py * window_.frameSize.width + px)] = argb & 0xFFFFFF;
            }
        }
    }

private:
    HeadlessBackend& backend_;
    SimWindow& window_;
    ws::Rect clip_;
};

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::SetResource(const std::string& name, std::optional<std::string> data) {
    // A nullopt is stored as an entry too, and that entry is what hides the built-in resource from
    // LoadResource.
    resourceOverrides_[name] = std::move(data);
}

std::optional<std::string> HeadlessBackend::LoadResource(const std::string& name) {
    // An entry settles the matter even when it holds nullopt; only names without one reach the
    // built-in data.
    if (auto it = resourceOverrides_.find(name); it != resourceOverrides_.end()) return it->second;
    if (auto data = ws::FindEmbeddedResource(name)) return std::string(*data);
    return std::nullopt;
}

void HeadlessBackend::At(Millis at, std::function<void()> action) {
    // The running number keeps actions set for the same time in the order they were scripted.
    actions_.push_back({at, actionOrder_++, std::move(action)});
}

// Input reaches the window it is given to, enabled or not, as on a real system; refusing it is
// the core's part.
void HeadlessBackend::PressKey(SimWindow& window, ws::Key key, unsigned modifiers) {
    if (window.events != nullptr) window.events->OnKey(key, modifiers);
}

void HeadlessBackend::ClickButton(SimWindow& dialog, int index) {
    if (dialog.events != nullptr) dialog.events->OnButton(index);
}

// The system delivers a close request to any window, enabled or not.
void HeadlessBackend::RequestClose(SimWindow& window) {
    if (window.events != nullptr) window.events->OnCloseRequest();
}

void HeadlessBackend::MinimizeApp() {
    if (SimWindow* app = AppWindow(); app != nullptr && app->events != nullptr) app->events->OnMinimize();
}

void HeadlessBackend::RestoreApp() {
    if (SimWindow* app = AppWindow(); app != nullptr && app->events != nullptr) app->events->OnRestore();
}

void HeadlessBackend::MinimizeWindow(SimWindow& window) {
    if (window.events != nullptr) window.events->OnMinimize();
}

void HeadlessBackend::RestoreWindow(SimWindow& window) {
    if (window.events != nullptr) window.events->OnRestore();
}

void HeadlessBackend::EndSession() {
    if (SimWindow* app = AppWindow(); app != nullptr && app->events != nullptr) app->events->OnSessionEnd();
}

SimWindow* HeadlessBackend::AppWindow() {
    // Records are kept after closing, so this finds the first application window created, even a
    // destroyed one, and null before there is any.
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [](auto& w) { return w.kind == WindowKind::Application; });
    return it == windows_.end() ? nullptr : &*it;
}

SimWindow* HeadlessBackend::MainFormWindow() {
    auto it =
        std::find_if(windows_.begin(), windows_.end(), [](auto& w) { return w.kind == WindowKind::Form; });
    return it == windows_.end() ? nullptr : &*it;
}

// In the order they opened, closed ones included; destroyed tells them apart.
std::vector<SimWindow*> HeadlessBackend::Dialogs() {
    std::vector<SimWindow*> dialogs;
    for (SimWindow& w : windows_)
        if (w.kind == WindowKind::Dialog) dialogs.push_back(&w);
    return dialogs;
}

std::vector<AnsiString> HeadlessBackend::TextsDrawnAt(int x, int y) const {
    std::vector<AnsiString> texts;
    for (const TextDraw& draw : textLog_)
        if (draw.x == x && draw.y == y) texts.push_back(draw.text);
    return texts;
}

SimWindow& HeadlessBackend::NewWindow(WindowKind kind, SimWindow* owner, ws::WindowEvents& events) {
    // A deque does not move its elements when it grows at the end, so the references in handles
    // and the owner pointers stay valid.
    SimWindow& window = windows_.emplace_back();
    window.kind = kind;
    window.owner = owner;
    window.events = &events;
    return window;
}

std::unique_ptr<ws::Window> HeadlessBackend::CreateAppWindow(ws::WindowEvents& events) {
    return std::make_unique<Window>(*this, NewWindow(WindowKind::Application, nullptr, events));
}

std::unique_ptr<ws::Window> HeadlessBackend::CreateFormWindow(ws::Window& owner, ws::WindowEvents& events) {
    return std::make_unique<Window>(*this,
                                    NewWindow(WindowKind::Form, &static_cast<Window&>(owner).Sim(), events));
}

std::unique_ptr<ws::Window> HeadlessBackend::CreateMessageWindow(const ws::MessageSpec& message,
                                                                 ws::Window* owner,
                                                                 ws::WindowEvents& events) {
    SimWindow* ownerSim = owner == nullptr ? nullptr : &static_cast<Window*>(owner)->Sim();
    SimWindow& window = NewWindow(WindowKind::Dialog, ownerSim, events);
    // The record is filled in before onDialog runs, since the reaction may read it to choose its
    // answer.
    window.dialog = message;
    window.caption = message.caption;
    window.openedAt = now_;
    window.openedWhilePainting = painting_;
    journal_.push_back("open " + message.caption.ToUtf8());
    auto handle = std::make_unique<Window>(*this, window);
    handle->Show(ws::WindowState::Normal);
    // Runs before the caller has its handle. An action scheduled here with At waits for a later
    // WaitAndDispatch, even when it is set for the present time.
    if (onDialog) onDialog(window);
    return handle;
}

std::unique_ptr<ws::Font> HeadlessBackend::CreateFont(const ws::FontSpec& request) {
    auto font = std::make_unique<headless::Font>();
    font->request = request;
    // Both signs of a height give the same em size here: -16 and 16 are both 16.
    font->em = request.height < 0 ? -request.height : request.height;
    font->substitute =
        std::find(missingFaces.begin(), missingFaces.end(), request.face) != missingFaces.end();
    // A whole-number sixth: an em of 12 gives a height of 14, one of 16 gives 18, and one below 6
    // adds nothing.
    font->textHeight = font->substitute ? font->em + font->em / 6 : font->em;
    return font;
}

bool HeadlessBackend::IsSubstitute(const ws::Font& font) {
    return static_cast<const headless::Font&>(font).substitute;
}

// Double-byte characters are an em wide, single-byte ones half an em.
ws::Size HeadlessBackend::TextExtent(const ws::Font& font, const AnsiString& text) {
    const auto& f = static_cast<const headless::Font&>(font);
    // A given extent replaces both width and height, and must match the text and the em size
    // exactly.
    if (auto it = textExtents.find({text, f.em}); it != textExtents.end()) return it->second;
    const std::string& s = text.Bytes();
    int width = 0;
    // Stepping by character length keeps the second byte of a pair from counting as a character.
    // Half an em rounds up: at em 13, one double-byte and two single-byte characters take 13 + 7 +
    // 7 = 27.
    for (std::size_t i = 0; i < s.size(); i += mbcs::CharLength(s, i))
        width += mbcs::CharLength(s, i) == 2 ? f.em : (f.em + 1) / 2;
    return {width, f.textHeight};
}

std::unique_ptr<ws::Timer> HeadlessBackend::CreateTimer(int intervalMs, std::function<void()> onTick) {
    // Callers get null when the simulated system has no timers to give.
    if (!timersAvailable) return nullptr;
    return timers_.Add(ClockAt(now_), ws::TimerQueue::Duration(intervalMs), std::move(onTick));
}

ws::TimerQueue::TimePoint HeadlessBackend::ClockAt(Millis t) const {
    // Counts t from the clock's epoch, so time_since_epoch().count() in WaitAndDispatch gives the
    // same number back.
    return ws::TimerQueue::TimePoint(ws::TimerQueue::Duration(t));
}

// Like a real loop: pending paints first, then whichever comes first of the next scripted
// action and the next timer, with the virtual clock jumping to it.
void HeadlessBackend::WaitAndDispatch() {
    // A paint is a whole step of its own and takes no virtual time.
    if (PaintOne()) return;
    const std::optional<ws::TimerQueue::TimePoint> timer = timers_.NextDeadline();
    auto action = std::min_element(actions_.begin(), actions_.end(), [](const Action& a, const Action& b) {
        return std::tie(a.at, a.order) < std::tie(b.at, b.order);
    });
    // With no timer and no action left nothing can wake the program, so the run fails here instead
    // of hanging.
    if (!timer && action == actions_.end())
        throw std::logic_error("simulation: the program waits for an event that will never come");
    // On a tie the action goes first: with both at 500, the action runs now and the timer is left
    // for a later step.
    if (action != actions_.end() && (!timer || ClockAt(action->at) <= *timer)) {
        // An action set for a time already past runs now and does not turn the clock back: one for
        // 100, reached at 250, runs at 250.
        now_ = std::max(now_, action->at);
        // Taken out of the list before it runs, because it may call At, which can move the list's
        // elements and leave the iterator dangling.
        std::function<void()> run = std::move(action->run);
        actions_.erase(action);
        run();
    } else {
        now_ = timer->time_since_epoch().count();
        timers_.RunDue(*timer);
    }
    if (now_ > kGiveUpAfter) throw std::logic_error("simulation: the program is still running after an hour");
}

bool HeadlessBackend::PaintOne() {
    // Paints one window per call, in order of creation. Windows passed on the way that are hidden
    // or are not forms lose their dirty area; a form gets it back in full from Show.
    for (SimWindow& window : windows_) {
        const bool shown =
            window.state == ws::WindowState::Normal || window.state == ws::WindowState::Maximized;
        if (window.dirty.width > 0 && shown && !window.destroyed && window.kind == WindowKind::Form) {
            Paint(window);
            return true;
        }
        window.dirty = {};
    }
    return false;
}

// Paints what waits to be repainted, clipped to the window, on top of what it showed before.
void HeadlessBackend::Paint(SimWindow& window) {
    const ws::Size size = window.ClientSize(screen);
    // A new size starts from a white frame. This comes before the canvas is made, which takes its
    // client size and row width from the frame.
    if (!(size == window.frameSize)) {
        window.frameSize = size;
        window.pixels.assign(static_cast<std::size_t>(size.width * size.height), 0xFFFFFF);
    }
    const ws::Rect clip = Intersect(window.dirty, {0, 0, size.width, size.height});
    // Cleared before OnPaint, so that an Invalidate made while painting survives and brings
    // another paint.
    window.dirty = {};
    window.texts.clear();
    ++window.paints;
    Canvas canvas(*this, window, clip);
    // CreateMessageWindow copies this flag into the record of any message opened during OnPaint.
    painting_ = true;
    window.events->OnPaint(canvas);
    painting_ = false;
}

void HeadlessBackend::Beep() {
    beeps_.push_back(now_);
    journal_.push_back("beep");
}

bool HeadlessBackend::SetClipboardText(const AnsiString& text) {
    // A refused copy leaves the earlier clipboard text in place.
    if (!clipboardAvailable) return false;
    clipboard_ = text;
    return true;
}

}  // namespace headless
