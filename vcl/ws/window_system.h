// The seam between the class library and a window system.
//
// A backend does only what a window system can: windows, painting primitives, font matching
// and text metrics, timers, the bell, the clipboard, screen metrics, input events, and the few
// facts about the running executable that the system owns (its path, its resources, the show
// request it was started with). Everything else, including what an event means, is decided
// above this line.
//
// Text crosses the seam as AnsiString (code page 932 bytes); each backend converts at its own
// boundary. Backend::Open() picks the backend of the running system: a Windows or test
// executable links one; the Linux one links Wayland and X11 and takes Wayland when the
// compositor offers what it needs, X11 otherwise.
//
// Some systems let a program do less than others; the contracts below say what a backend does
// then. Wayland, notably, gives a program no place on the screen: sizes are kept, places are the
// compositor's (a maximized window covers the output; a message is a child window of the form,
// which compositors put over it, sway centred, weston where it chooses).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "vcl/ansi_string.h"

namespace ws {

using Rgb = std::uint32_t;  // 0x00RRGGBB

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool operator==(const Rect&) const = default;
};

// A picture with one bit of transparency per pixel: 0xAARRGGBB, alpha either 0 or 255.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row-major, top row first
    std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)]; }
};

// How the launcher asked the first window to be shown.
enum class ShowRequest { Default, Maximized, MinimizedNoActivate };

enum class WindowState { Hidden, Normal, Maximized, Minimized };

// C is the key a shortcut names by its letter: the one that types c in the active layout, or,
// where that layout types no Latin letters (Cyrillic, Greek), the key in the same place. So
// Ctrl+C works on every keyboard layout.
enum class Key { Enter, Escape, C, Other };

enum Modifier : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4, kSuper = 8 };

enum class MessageIcon { None, Error };

// A modal message: text, an optional icon and a row of push buttons. The backend lays it out
// (message font, text wrapped within half the screen width, centred on the owner's monitor, or
// on the primary one without owner, where the system lets a program place windows; kept above
// the program's other windows) and reports presses; the core decides what they mean.
struct MessageSpec {
    AnsiString caption;
    AnsiString text;
    MessageIcon icon = MessageIcon::None;
    std::vector<AnsiString> buttons;
    int defaultButton = 0;
    // Without owner: modal to the whole task (the start-up report).
    bool taskModal = false;
};

// A font as the layout names it. height < 0 asks for characters of -height pixels (em size),
// height > 0 for a cell of that height.
struct FontSpec {
    AnsiString face;
    int charset = 0;
    int height = 0;
};

class Font {
public:
    virtual ~Font() = default;
};

// Painting target handed to the core; the backend double-buffers behind it. It changes only
// the parts of the window invalidated since the last paint (all of it when the window is new,
// resized, or its picture was lost): drawing elsewhere leaves the last picture as it was. So
// the core may paint the whole client area each time and pay only for what changed.
class Canvas {
public:
    virtual ~Canvas() = default;
    // The client area being painted.
    virtual Size ClientSize() const = 0;
    virtual void FillRect(const Rect& rect, Rgb color) = 0;
    // Draws the text with its top-left corner at x, y; the background is left as it is.
    virtual void TextOut(int x, int y, const AnsiString& text, const Font& font, Rgb color) = 0;
    // Draws the opaque pixels of the image with its top-left corner at x, y, unscaled.
    virtual void Draw(int x, int y, const Image& image) = 0;
};

// An error the window system reported about one of the program's own requests while it runs
// (an X protocol error: a fault of the program, never ignored). Where the system ended the
// connection for it (Wayland does for every protocol error) connectionLost is set: nothing can
// be shown any more.
class WindowSystemError : public std::runtime_error {
public:
    WindowSystemError(const std::string& what, bool connectionLost)
        : std::runtime_error(what), connectionLost_(connectionLost) {}
    bool connectionLost() const { return connectionLost_; }

private:
    bool connectionLost_;
};

// A text the core draws on a form, as a screen reader is told of it: the text exactly as drawn
// and where, in the client area's pixels.
struct ReadableText {
    AnsiString text;
    Rect bounds;
    bool operator==(const ReadableText&) const = default;
};

// What a backend reports about one of its windows. Called on the loop's thread from inside
// Backend::WaitAndDispatch; implementations must not let exceptions escape.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // The backend holds its paint resources (a paint session, a back buffer) while this runs,
    // so the core opens no message and runs no loop inside it.
    virtual void OnPaint(Canvas&) {}
    virtual void OnCloseRequest() {}
    // Input is reported on the window the system gives it to, enabled or not: the core, not the
    // backend, refuses input to a window behind an open message.
    virtual void OnKey(Key, unsigned /*modifiers*/) {}
    virtual void OnButton(int /*index*/) {}
    // The user or the window manager minimized or restored one of the program's windows (the
    // taskbar entry's included); reported on that window, enabled or not. The window does not
    // follow by itself: the core carries it out through Window::Show on every window of the
    // program. Not reported where the system does not tell a program (Wayland).
    virtual void OnMinimize() {}
    virtual void OnRestore() {}
    // The user's session is ending (log-off or shut-down), or the window system is gone (the X
    // server or the compositor ended, or closed the connection); reported on the application's
    // window. The program ends quietly, with status 0, as a program whose session ended does.
    virtual void OnSessionEnd() {}
};

class Window {
public:
    virtual ~Window() = default;
    virtual void SetCaption(const AnsiString& caption) = 0;
    virtual void SetIcon(const Image& icon) = 0;
    // The restored place and client size (the program's windows have no frame). Places count
    // from the primary monitor's top-left corner, as screen coordinates do on Windows. Where the
    // system places windows itself (Wayland) only the size is kept.
    virtual void SetBounds(const Rect& bounds) = 0;
    // Maximized covers the whole monitor the restored place is on, panels and taskbars
    // included (a borderless maximized window does on Windows): where a window manager keeps
    // panels out of maximized windows, a backend may use its full-screen state instead; the
    // window still counts as maximized for the core and restores to its place.
    virtual void Show(WindowState state) = 0;
    // 255 is opaque; the whole window, text included, is seen through alike. Where the system
    // has no per-window opacity the window stays opaque.
    virtual void SetOpacity(std::uint8_t alpha) = 0;
    // A disabled window is one of the program's windows behind an open message. The core
    // refuses its input; the backend still reports what the system gives it (where the system
    // gives it the keyboard, the backend may hand the keyboard on to the message in front), and
    // may show that it takes none (a drawn button is not pressed). No window carries out by
    // itself what the user or the window manager asks of it: minimize and restore reach the
    // core as OnMinimize and OnRestore of the window they were asked of (where the system
    // reports them at all), a close request as OnCloseRequest; the window's state changes only
    // when the core calls Show. That way the core moves every window of the program together,
    // open messages included, and a message can never be left minimized behind a restored
    // program.
    virtual void SetEnabled(bool enabled) = 0;
    // Asks for an OnPaint that repaints the rectangle of the client area (in its pixels); the
    // rest of the window keeps its picture, and only this part is handed to the screen
    // (compositors and X servers then redraw only what changed).
    virtual void Invalidate(const Rect& rect) = 0;
    // What a form shows, for screen readers: its texts, in the order they are read, each time
    // one of them changes (a text, or where it is). The backend hands them to the system's
    // accessibility tree as the window's labels, in this order, and reports a label whose text
    // changed as a change of text, so that a screen reader can follow a counting label. The
    // window's caption names it there. Message windows need no call: their text and buttons
    // come with the MessageSpec. The Linux backends keep it only while an accessibility bus is
    // there; Win32 keeps nothing, its forms are read by their caption alone.
    virtual void SetReadableTexts(const std::vector<ReadableText>& texts) = 0;
};

// Stops when destroyed, which may happen inside its own tick.
class Timer {
public:
    virtual ~Timer() = default;
};

class Backend {
public:
    // Connects to the window system of the linked backend. Throws std::runtime_error with a
    // one-line reason when there is no usable display.
    static std::unique_ptr<Backend> Open();

    virtual ~Backend() = default;

    // The running executable: its full path and the resources built into it (MAINICON as an
    // .ico file, SKULL as a .bmp file, TFORM1 as UTF-8 text). The path never fails to convert:
    // where the system keeps bytes, a part that is not UTF-8 is taken as code page 932.
    virtual AnsiString ExecutablePath() = 0;
    virtual std::optional<std::string> LoadResource(const std::string& name) = 0;
    virtual ShowRequest StartupShowRequest() = 0;

    // The density text is laid out for: X11's Xft.dpi or the screen's size, Wayland's output
    // scale times 96, Windows' system setting.
    virtual int PixelsPerInch() = 0;

    // The application's own window: the taskbar entry, never seen itself. Its caption and icon
    // are what the taskbar shows for the program; where the system has no window that is never
    // seen (Wayland) they go on the forms' windows instead.
    virtual std::unique_ptr<Window> CreateAppWindow(WindowEvents& events) = 0;
    // A borderless top-level window owned by the application's window; created hidden.
    virtual std::unique_ptr<Window> CreateFormWindow(Window& owner, WindowEvents& events) = 0;
    // A modal message window, shown at once. owner may be null (then message.taskModal is set).
    virtual std::unique_ptr<Window> CreateMessageWindow(const MessageSpec& message, Window* owner,
                                                        WindowEvents& events) = 0;

    // Never fails: a face that is not installed is substituted by one for the same charset. Where
    // no installed face has the Japanese of the program's own texts, the built-in face draws it
    // (never boxes).
    virtual std::unique_ptr<Font> CreateFont(const FontSpec& request) = 0;
    // Width of the text and its height (ascent + descent) in the font.
    virtual Size TextExtent(const Font& font, const AnsiString& text) = 0;
    // True when the font is drawn from another face than the one its request names, because
    // that face is not installed. A substitute's metrics say nothing about the named face's, so
    // the core does not scale a layout by them.
    virtual bool IsSubstitute(const Font& font) = 0;

    // A repeating timer; null when the system has none to give.
    virtual std::unique_ptr<Timer> CreateTimer(int intervalMs, std::function<void()> onTick) = 0;

    // Waits until at least one event or timer tick has been dispatched, then returns. Paints
    // that are due go before due timers; while a window just asked to show waits for its first
    // paint, timers wait too (2 s at most), so the first picture is the one the program started
    // with. When the window system is gone, it reports OnSessionEnd on the application's window
    // and returns; it must not end the process itself, nor print anything. An error the system
    // reports about the program's own requests is thrown as WindowSystemError, once per error;
    // races with windows others destroy (X11's BadWindow) are nobody's error and are not thrown.
    virtual void WaitAndDispatch() = 0;

    // The default alert sound, exactly once per call, and returns at once. On Linux: the sound
    // server's alert where one is reachable, else the X bell (Wayland has no bell: nothing).
    // Writes nothing to disk and starts no program.
    virtual void Beep() = 0;
    // Replaces the clipboard's contents with the text; false when the clipboard cannot be had
    // (on Wayland also before any input, since taking the selection needs an input event).
    // The text outlives the program: where the program itself serves the clipboard (X11), the
    // backend hands it to a clipboard manager at exit when one runs, waiting a second at most.
    // Wayland has no such hand-over: its clipboard managers copy a selection when it is offered.
    // Both Linux backends give the text in the same forms (clipboard_forms.h): UTF-8, and
    // Latin-1 STRING only for text that Latin-1 can hold. Where the program serves another
    // client's request itself, a reader that takes the text slowly or never must not hold up
    // the program: it is written without blocking, and what is left waits for the loop.
    virtual bool SetClipboardText(const AnsiString& text) = 0;
};

}  // namespace ws
