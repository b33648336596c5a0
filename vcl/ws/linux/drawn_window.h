// What a window the program draws itself is on either Linux window system: its kind, its
// caption with the mark (see WindowList), its place in the backend's list, whether it takes
// input, where its keys go, and whether it waits for its first picture. A backend adds the
// mapping, the caption on the wire and presenting a picture.
#pragma once

#include <memory>
#include <string>

#include "vcl/ws/linux/accessibility.h"
#include "vcl/ws/linux/key_input.h"
#include "vcl/ws/window_system.h"

namespace linux_ws {

class WindowList;

class DrawnWindow : public ws::Window {
public:
    enum class Kind { Application, Form, Dialog };

    ~DrawnWindow() override;

    Kind kind() const { return kind_; }
    // Whether the window system shows it.
    virtual bool shown() const = 0;

    void SetCaption(const AnsiString& caption) override { SetCaptionUtf8(caption.ToUtf8()); }
    void SetCaptionUtf8(const std::string& utf8);
    const std::string& caption() const { return caption_; }
    // Shows the caption with a mark after it, or as it is (see WindowList).
    void MarkCaption(bool marked);
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    void SetReadableTexts(const std::vector<ws::ReadableText>& texts) override;

    // A key pressed while the window has the keyboard.
    virtual void OnKey(const KeyInput& key) { events_.OnKey(key.key, key.modifiers); }
    // Paints what was invalidated, when it can be seen.
    virtual void PaintIfDirty() {}
    // Whether the window was asked to show and has not yet been painted since.
    virtual bool AwaitsFirstPaint() const { return false; }
    // Whether a picture of it has gone out since it was last asked to show (or hidden).
    bool painted() const { return painted_; }
    // What screen readers see of it, where one may listen; null otherwise.
    void SetAccessible(std::unique_ptr<AccessibleWindow> accessible);
    AccessibleWindow* accessible() const { return accessible_.get(); }

protected:
    DrawnWindow(Kind kind, WindowList& windows, ws::WindowEvents& events);

    bool enabled() const { return enabled_; }
    std::string shownCaption() const;
    // Puts the shown caption where the window system shows it.
    virtual void PutCaption(const std::string& shown) = 0;
    // The window waits for a first picture again (asked to show, or hidden).
    void AwaitPaint() { painted_ = false; }
    // Its first picture is where readers hear of it.
    void NotePainted();
    // The whole window waits to be repainted; the backend keeps what was invalidated besides.
    void MarkDirty() { wholeDirty_ = true; }

    WindowList& windows_;
    ws::WindowEvents& events_;
    bool wholeDirty_ = true;

private:
    Kind kind_;
    std::string caption_;  // UTF-8
    bool marked_ = false;  // shown with the mark after it
    bool enabled_ = true;
    bool painted_ = false;
    std::unique_ptr<AccessibleWindow> accessible_;
};

}  // namespace linux_ws
