#include "vcl/ws/x11/message_window.h"

#include "vcl/ws/drawn_message/error_icon.h"
#include "vcl/ws/x11/keys.h"
#include "vcl/ws/x11/properties.h"

namespace x11 {

namespace {

constexpr ws::Rgb kPanel = 0xFFFFFF, kBand = 0xF0F0F0, kText = 0x000000;
constexpr ws::Rgb kButtonFace = 0xE1E1E1, kButtonPressedFace = 0xCCE4F7;
constexpr ws::Rgb kButtonBorder = 0xADADAD, kFocusBorder = 0x0078D7, kPressedBorder = 0x005499;

constexpr long kEventMask = KeyPressMask | ButtonPressMask | ButtonReleaseMask;

// Where the window goes so that its frame, of the given extents, is centred on the monitor.
ws::Rect Centred(const ws::Rect& monitor, ws::Size size, const std::vector<long>& frame) {
    const long left = frame.size() == 4 ? frame[0] : 0, right = frame.size() == 4 ? frame[1] : 0;
    const long top = frame.size() == 4 ? frame[2] : 0, bottom = frame.size() == 4 ? frame[3] : 0;
    const int outerWidth = size.width + static_cast<int>(left + right);
    const int outerHeight = size.height + static_cast<int>(top + bottom);
    return {monitor.left + (monitor.width - outerWidth) / 2 + static_cast<int>(left),
            monitor.top + (monitor.height - outerHeight) / 2 + static_cast<int>(top), size.width,
            size.height};
}

// The monitor of the warning screen when one is shown, else the primary one.
ws::Rect HomeMonitor(Connection& connection, const WindowRegistry& registry) {
    if (TopLevelWindow* form = registry.VisibleForm()) {
        XWindowAttributes attributes{};
        ::Window child = None;
        int x = 0, y = 0;
        if (XGetWindowAttributes(connection.display(), form->id(), &attributes) &&
            XTranslateCoordinates(connection.display(), form->id(), connection.root(), attributes.width / 2,
                                  attributes.height / 2, &x, &y, &child))
            return connection.MonitorAt(x, y);
    }
    return connection.PrimaryMonitor();
}

drawn_message::MessageLayout LayOut(Connection& connection, FontCache& fonts, const text::Font& font,
                                    const ws::MessageSpec& message, const ws::Rect& monitor) {
    std::vector<std::string> captions;
    for (const AnsiString& caption : message.buttons) {
        std::string plain = caption.ToUtf8();
        std::erase(plain, '&');  // the access key's mark
        captions.push_back(plain);
    }
    const drawn_message::MeasureText measure = [&](const std::string& utf8) {
        return fonts.Extent(font, utf8).width;
    };
    return drawn_message::LayOutDialog(message.text.ToUtf8(), captions,
                                       message.icon == ws::MessageIcon::Error, monitor.width / 2,
                                       font.height(), connection.PixelsPerInch(), measure);
}

}  // namespace

MessageWindow::MessageWindow(Connection& connection, WindowRegistry& registry, FontCache& fonts,
                             const ws::MessageSpec& message, TopLevelWindow* owner, ::Window group,
                             ws::WindowEvents& events)
    : PaintedWindow(Kind::Dialog, connection, registry, events, {0, 0, 1, 1}, kEventMask),
      fonts_(fonts),
      font_(fonts.MessageFont(connection.PixelsPerInch())),
      hasIcon_(message.icon == ws::MessageIcon::Error),
      focused_(message.defaultButton) {
    monitor_ = HomeMonitor(connection, registry);
    layout_ = LayOut(connection, fonts, font_, message, monitor_);
    place_ = Centred(monitor_, layout_.size, {});
    XMoveResizeWindow(display(), id(), place_.left, place_.top, static_cast<unsigned>(place_.width),
                      static_cast<unsigned>(place_.height));
    buffer().Resize(layout_.size);

    SetCaption(message.caption);
    SetWindowType(atoms()._NET_WM_WINDOW_TYPE_DIALOG);
    std::vector<Atom> states{atoms()._NET_WM_STATE_MODAL};
    if (owner != nullptr) {
        // An owned message has no taskbar entry of its own: it belongs to its owner's.
        SetTransientFor(owner->id());
        states.insert(states.end(), {atoms()._NET_WM_STATE_SKIP_TASKBAR, atoms()._NET_WM_STATE_SKIP_PAGER});
    }
    SetStateAtoms(states);
    SetGroup(group);
    SetSizeHints(place_, true, StaticGravity);
    Map();
}

void MessageWindow::Show(ws::WindowState state) {
    if (state == ws::WindowState::Hidden) {
        Withdraw();
        return;
    }
    Map();
    XRaiseWindow(display(), id());
}

// A decorating window manager puts its frame around the window at the place asked for; the
// frame, not the window, is what must be centred.
void MessageWindow::CentreFrame() {
    const ws::Rect place = Centred(monitor_, layout_.size,
                                   GetCardinals(display(), id(), atoms()._NET_FRAME_EXTENTS, XA_CARDINAL));
    if (place == place_) return;
    place_ = place;
    SetSizeHints(place_, true, StaticGravity);
    XMoveWindow(display(), id(), place_.left, place_.top);
}

int MessageWindow::ButtonAt(int x, int y) const {
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i) {
        const ws::Rect& r = layout_.buttons[i].rect;
        if (x >= r.left && x < r.Right() && y >= r.top && y < r.Bottom()) return static_cast<int>(i);
    }
    return -1;
}

void MessageWindow::Handle(const XEvent& event) {
    switch (event.type) {
        case MapNotify:
            PaintedWindow::Handle(event);
            Activate();
            return;
        case KeyPress: {
            if (!enabled()) return;
            const KeyInput key = TranslateKey(event.xkey);
            if (key.space && focused_ >= 0 && key.modifiers == ws::kNoModifier)
                events_.OnButton(focused_);
            else
                events_.OnKey(key.key, key.modifiers);
            return;
        }
        case PropertyNotify:
            if (event.xproperty.atom == atoms()._NET_FRAME_EXTENTS) CentreFrame();
            break;
        case ButtonPress:
            if (!enabled() || event.xbutton.button != Button1) return;
            pressed_ = ButtonAt(event.xbutton.x, event.xbutton.y);
            if (pressed_ >= 0) focused_ = pressed_;
            MarkDirty();
            return;
        case ButtonRelease: {
            if (event.xbutton.button != Button1 || pressed_ < 0) return;
            const int pressed = std::exchange(pressed_, -1);
            MarkDirty();
            if (enabled() && ButtonAt(event.xbutton.x, event.xbutton.y) == pressed) events_.OnButton(pressed);
            return;
        }
    }
    PaintedWindow::Handle(event);
}

void MessageWindow::PaintBuffer() {
    BufferCanvas canvas(connection_, fonts_, buffer());
    const ws::Size size = layout_.size;
    canvas.FillRect({0, 0, size.width, layout_.bandTop}, kPanel);
    canvas.FillRect({0, layout_.bandTop, size.width, size.height - layout_.bandTop}, kBand);
    if (hasIcon_)
        canvas.Draw(layout_.icon.left, layout_.icon.top,
                    drawn_message::ErrorIcon(layout_.icon.width, kPanel));
    for (const drawn_message::MessageLayout::Line& line : layout_.lines)
        canvas.TextOutUtf8(line.x, line.y, line.utf8, font_, kText);
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i) PaintButton(canvas, static_cast<int>(i));
}

// A flat push button; the focused one has a coloured border and a dotted focus ring.
void MessageWindow::PaintButton(BufferCanvas& canvas, int index) {
    const drawn_message::MessageLayout::Button& button = layout_.buttons[static_cast<std::size_t>(index)];
    const ws::Rect& r = button.rect;
    const bool pressed = index == pressed_, focused = index == focused_;
    canvas.FillRect(r, pressed ? kPressedBorder : focused ? kFocusBorder : kButtonBorder);
    const int border = focused ? 2 : 1;
    canvas.FillRect({r.left + border, r.top + border, r.width - 2 * border, r.height - 2 * border},
                    pressed ? kButtonPressedFace : kButtonFace);
    if (focused) {
        const ws::Rect ring{r.left + 3, r.top + 3, r.width - 6, r.height - 6};
        for (int x = ring.left; x < ring.Right(); x += 2) {
            canvas.FillRect({x, ring.top, 1, 1}, kText);
            canvas.FillRect({x, ring.Bottom() - 1, 1, 1}, kText);
        }
        for (int y = ring.top; y < ring.Bottom(); y += 2) {
            canvas.FillRect({ring.left, y, 1, 1}, kText);
            canvas.FillRect({ring.Right() - 1, y, 1, 1}, kText);
        }
    }
    const ws::Size text = fonts_.Extent(font_, button.utf8);
    const int shift = pressed ? 1 : 0;  // a pressed button's caption sinks in
    canvas.TextOutUtf8(r.left + (r.width - text.width) / 2 + shift,
                       r.top + (r.height - text.height) / 2 + shift, button.utf8, font_, kText);
}

}  // namespace x11
