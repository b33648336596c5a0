#include "vcl/ws/x11/x11_backend.h"

#include <X11/XKBlib.h>
#include <poll.h>

#include "vcl/ws/embedded_resources.h"
#include "vcl/ws/x11/app_window.h"
#include "vcl/module.h"
#include "vcl/ws/x11/form_window.h"
#include "vcl/ws/x11/message_window.h"

namespace x11 {

std::unique_ptr<ws::Backend> OpenX11Backend() { return std::make_unique<X11Backend>(); }

namespace {

// How often a loop that holds its timers for a first paint looks again.
constexpr int kPaintWaitStepMs = 50;

// The server time an event carries, or CurrentTime for events without one.
Time EventTime(const XEvent& event) {
    switch (event.type) {
        case KeyPress:
        case KeyRelease:
            return event.xkey.time;
        case ButtonPress:
        case ButtonRelease:
            return event.xbutton.time;
        case PropertyNotify:
            return event.xproperty.time;
        default:
            return CurrentTime;
    }
}

}  // namespace

X11Backend::X11Backend() : fonts_(connection_), clipboard_(connection_) {}

// What was copied outlives the program, as it does where the system keeps the clipboard.
X11Backend::~X11Backend() { clipboard_.HandOver(); }

AnsiString X11Backend::ExecutablePath() { return AnsiString::FromFileName(ExecutablePathBytes()); }

std::optional<std::string> X11Backend::LoadResource(const std::string& name) {
    if (auto data = ws::FindEmbeddedResource(name)) return std::string(*data);
    return std::nullopt;
}

std::unique_ptr<ws::Window> X11Backend::CreateAppWindow(ws::WindowEvents& events) {
    auto window = std::make_unique<AppWindow>(connection_, registry_, events);
    appWindow_ = window->id();
    return window;
}

std::unique_ptr<ws::Window> X11Backend::CreateFormWindow(ws::Window& owner, ws::WindowEvents& events) {
    return std::make_unique<FormWindow>(connection_, registry_, fonts_,
                                        static_cast<TopLevelWindow&>(owner).id(), events);
}

std::unique_ptr<ws::Window> X11Backend::CreateMessageWindow(const ws::MessageSpec& message, ws::Window* owner,
                                                            ws::WindowEvents& events) {
    auto window = std::make_unique<MessageWindow>(connection_, registry_, fonts_, message,
                                                  static_cast<TopLevelWindow*>(owner), appWindow_, events);
    XFlush(connection_.display());
    return window;
}

std::unique_ptr<ws::Font> X11Backend::CreateFont(const ws::FontSpec& font) {
    return std::make_unique<FontHandle>(fonts_.Get(font));
}

ws::Size X11Backend::TextExtent(const ws::Font& font, const AnsiString& text) {
    return fonts_.Extent(static_cast<const FontHandle&>(font).font, text.ToUtf8());
}

bool X11Backend::IsSubstitute(const ws::Font& font) {
    return static_cast<const FontHandle&>(font).font.substitute();
}

ws::TimerQueue::TimePoint X11Backend::Now() {
    return std::chrono::time_point_cast<ws::TimerQueue::Duration>(ws::TimerQueue::Clock::now());
}

std::unique_ptr<ws::Timer> X11Backend::CreateTimer(int intervalMs, std::function<void()> onTick) {
    return timers_.Add(Now(), ws::TimerQueue::Duration(intervalMs), std::move(onTick));
}

// NOTE: Xlib may already hold events read during an earlier round trip; the socket says
// nothing about those, so the queue is drained before sleeping on it.
void X11Backend::WaitAndDispatch() {
    Display* display = connection_.display();
    for (;;) {
        bool dispatched = false;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            Dispatch(event);
            dispatched = true;
        }
        // Pending paints go before due timers, as on Windows, where WM_PAINT comes before
        // WM_TIMER; a window asked to show holds the timers until it has been painted once,
        // so the first picture is the one the program started with.
        PaintDirtyWindows();
        const bool awaitingPaint = registry_.AnyAwaitsFirstPaint();
        if (!awaitingPaint && timers_.RunDue(Now()) > 0) dispatched = true;
        XFlush(display);
        if (dispatched) return;
        if (XPending(display) > 0) continue;
        // Once the warning screen is up, the first beep should not wait for the sound server.
        if (registry_.VisibleForm() != nullptr) alertSound_.Prepare();

        int timeout = -1;
        if (const auto deadline = timers_.NextDeadline())
            timeout = static_cast<int>(std::max<long long>(0, (*deadline - Now()).count()));
        if (awaitingPaint) timeout = std::min(timeout < 0 ? kPaintWaitStepMs : timeout, kPaintWaitStepMs);
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, timeout);
    }
}

void X11Backend::Dispatch(const XEvent& event) {
    connection_.NoteEventTime(EventTime(event));
    if (event.xany.window == clipboard_.window()) {
        clipboard_.Handle(event);
        return;
    }
    if (TopLevelWindow* window = registry_.Find(event.xany.window)) window->Handle(event);
}

void X11Backend::PaintDirtyWindows() {
    // A paint may open a message (an error report) that adds windows: go by a copy.
    const std::vector<TopLevelWindow*> windows = registry_.all();
    for (TopLevelWindow* window : windows)
        if (registry_.Find(window->id()) == window) window->PaintIfDirty();
}

// The sound server's alert sound where there is one; the X bell, heard only where the desktop
// turns it into a sound, otherwise.
void X11Backend::Beep() {
    if (alertSound_.Play()) return;
    XkbBell(connection_.display(), None, 0, None);
    XFlush(connection_.display());
}

bool X11Backend::SetClipboardText(const AnsiString& text) {
    const bool owned = clipboard_.Set(text.ToUtf8(), connection_.lastEventTime());
    XFlush(connection_.display());
    return owned;
}

}  // namespace x11
