// A simulated window system with a virtual clock: the program runs on it in tests as it would
// on a real desktop, in virtual time, driven by scripted user actions, while the simulation
// records what a person would see and hear.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/ws/timer_queue.h"
#include "vcl/ws/window_system.h"

namespace headless {

using Millis = long long;  // virtual time since start

enum class WindowKind { Application, Form, Dialog };

// One text drawn on a window.
struct TextDraw {
    Millis time;
    int x, y;
    AnsiString text;
    ws::FontSpec font;
    ws::Rgb color;
    ws::Size extent;
};

struct SimWindow {
    WindowKind kind;
    SimWindow* owner = nullptr;
    ws::WindowEvents* events = nullptr;
    AnsiString caption;
    ws::Image icon;
    ws::Rect bounds;
    ws::WindowState state = ws::WindowState::Hidden;
    std::vector<std::pair<Millis, ws::WindowState>> stateHistory;
    std::uint8_t opacity = 255;
    bool enabled = true;
    // Bigger is nearer the front: each time a window is shown it comes to the front.
    int stackOrder = 0;
    // The part of the window waiting to be repainted; empty when none.
    ws::Rect dirty;
    bool destroyed = false;
    // Dialogs: what was asked for, and when it came and went.
    ws::MessageSpec dialog;
    Millis openedAt = 0;
    std::optional<Millis> closedAt;
    // Whether its owner took input again before it went, so the focus can return there.
    bool ownerEnabledAtClose = false;
    // Whether it was opened from inside a window's paint, which no backend can take.
    bool openedWhilePainting = false;
    // The window's pixels as last painted (0x00RRGGBB, row-major) and the texts drawn by the
    // last paint, which covers only what was waiting to be repainted.
    ws::Size frameSize;
    std::vector<ws::Rgb> pixels;
    std::vector<TextDraw> texts;
    int paints = 0;
    // What the window told screen readers it shows, each time it told it.
    std::vector<std::pair<Millis, std::vector<ws::ReadableText>>> readableTexts;

    ws::Rgb PixelAt(int x, int y) const { return pixels[static_cast<std::size_t>(y * frameSize.width + x)]; }
    // The client size the window has in its state on the simulated screen.
    ws::Size ClientSize(ws::Size screen) const;
};

class HeadlessBackend : public ws::Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // --- the simulated system, set before the program runs
    AnsiString executablePath = "C:\\kiken\\kiken.exe";
    ws::ShowRequest showRequest = ws::ShowRequest::Default;
    int pixelsPerInch = 96;
    ws::Size screen{1280, 1024};
    bool timersAvailable = true;
    bool clipboardAvailable = true;
    // Faces that are not installed: their substitute's text is a sixth higher than its em size,
    // as the line spacing of many free Japanese faces is.
    std::vector<AnsiString> missingFaces;
    // Text extents for (text, em size), in place of the simulated font's metrics.
    std::map<std::pair<AnsiString, int>, ws::Size> textExtents;
    // Replaces (or, with nullopt, removes) a resource built into the executable.
    void SetResource(const std::string& name, std::optional<std::string> data);

    // --- scripted user actions
    // Runs `action` at the virtual time `at`; actions only act through the user-action calls below.
    void At(Millis at, std::function<void()> action);
    // Runs `reaction` whenever a modal message opens (e.g. to schedule its dismissal).
    std::function<void(SimWindow& dialog)> onDialog;

    void PressKey(SimWindow& window, ws::Key key, unsigned modifiers = ws::kNoModifier);
    void ClickButton(SimWindow& dialog, int index);
    void RequestClose(SimWindow& window);
    void MinimizeApp();
    void RestoreApp();
    // The window manager's minimize or restore of any of the program's windows, enabled or not,
    // reported on that window, which does not act on it by itself.
    void MinimizeWindow(SimWindow& window);
    void RestoreWindow(SimWindow& window);
    void EndSession();

    // --- the record
    Millis Now() const { return now_; }
    const std::vector<Millis>& Beeps() const { return beeps_; }
    // Beeps and messages opening and closing, in the order a person noticed them:
    // "beep", "open <caption>", "close <caption>" (captions as UTF-8).
    const std::vector<std::string>& Journal() const { return journal_; }
    const std::optional<AnsiString>& Clipboard() const { return clipboard_; }
    const std::deque<SimWindow>& Windows() const { return windows_; }
    SimWindow* AppWindow();
    SimWindow* MainFormWindow();
    std::vector<SimWindow*> Dialogs();
    // Every text drawn on forms, in order.
    const std::vector<TextDraw>& TextDraws() const { return textLog_; }
    // Every text drawn at (x, y) on forms, in order.
    std::vector<AnsiString> TextsDrawnAt(int x, int y) const;

    // --- ws::Backend
    AnsiString ExecutablePath() override { return executablePath; }
    std::optional<std::string> LoadResource(const std::string& name) override;
    ws::ShowRequest StartupShowRequest() override { return showRequest; }
    int PixelsPerInch() override { return pixelsPerInch; }
    std::unique_ptr<ws::Window> CreateAppWindow(ws::WindowEvents& events) override;
    std::unique_ptr<ws::Window> CreateFormWindow(ws::Window& owner, ws::WindowEvents& events) override;
    std::unique_ptr<ws::Window> CreateMessageWindow(const ws::MessageSpec& message, ws::Window* owner,
                                                    ws::WindowEvents& events) override;
    std::unique_ptr<ws::Font> CreateFont(const ws::FontSpec& request) override;
    ws::Size TextExtent(const ws::Font& font, const AnsiString& text) override;
    bool IsSubstitute(const ws::Font& font) override;
    std::unique_ptr<ws::Timer> CreateTimer(int intervalMs, std::function<void()> onTick) override;
    void WaitAndDispatch() override;
    void Beep() override;
    bool SetClipboardText(const AnsiString& text) override;

private:
    class Window;
    class Canvas;
    struct Action {
        Millis at;
        long long order;
        std::function<void()> run;
    };

    SimWindow& NewWindow(WindowKind kind, SimWindow* owner, ws::WindowEvents& events);
    bool PaintOne();
    void Paint(SimWindow& window);
    ws::TimerQueue::TimePoint ClockAt(Millis t) const;

    Millis now_ = 0;
    int stackTop_ = 0;
    bool painting_ = false;
    long long actionOrder_ = 0;
    std::vector<Action> actions_;
    ws::TimerQueue timers_;
    std::deque<SimWindow> windows_;
    std::vector<Millis> beeps_;
    std::vector<std::string> journal_;
    std::optional<AnsiString> clipboard_;
    std::vector<TextDraw> textLog_;
    std::map<std::string, std::optional<std::string>> resourceOverrides_;
};

}  // namespace headless
