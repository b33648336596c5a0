/*
 * Carries out the window-system-independent part of the backend by passing calls on to the members
 * that do the work: the font library, the timer loop, the alert sound and the accessibility
 * bridge. Fonts go out as FontHandle objects and are cast back when measured. The loop reaches the
 * bridge as its client and reports a lost session back through OnSessionEnd.
 */
#include "vcl/ws/linux/linux_backend.h"

#include "vcl/module.h"
#include "vcl/ws/embedded_resources.h"
#include "vcl/ws/linux/font_handle.h"
#include "vcl/ws/linux/program_name.h"

namespace linux_ws {

AnsiString LinuxBackend::ExecutablePath() { return AnsiString::FromFileName(ExecutablePathBytes()); }

std::optional<std::string> LinuxBackend::LoadResource(const std::string& name) {
    if (auto data = ws::FindEmbeddedResource(name)) return std::string(*data);
    return std::nullopt;
}

std::unique_ptr<ws::Font> LinuxBackend::CreateFont(const ws::FontSpec& font) {
    return std::make_unique<FontHandle>(fonts_.Get(font));
}

ws::Size LinuxBackend::TextExtent(const ws::Font& font, const AnsiString& text) {
    // The cast is unchecked, so the font must be one that CreateFont made.
    const text::Font& open = static_cast<const FontHandle&>(font).font;
    return {open.Advance(text.ToUtf8()), open.height()};
}

bool LinuxBackend::IsSubstitute(const ws::Font& font) {
    return static_cast<const FontHandle&>(font).font.substitute();
}

std::unique_ptr<ws::Timer> LinuxBackend::CreateTimer(int intervalMs, std::function<void()> onTick) {
    return loop_.CreateTimer(intervalMs, std::move(onTick));
}

bool LinuxBackend::ReadyAfterFirstPicture(const WindowList& windows) {
    const DrawnWindow* form = windows.VisibleForm();
    if (form == nullptr || !form->painted()) return false;
    alertSound_.Prepare();
    return true;
}

void LinuxBackend::StartAccessibility(bool busOnDisplay) {
    accessibility_ = Accessibility::Start(ProgramName(), busOnDisplay);
    // The loop gets a plain pointer while accessibility_ keeps ownership; null leaves the loop
    // without a client.
    loop_.SetClient(accessibility_.get());
}

AccessibleWindow* LinuxBackend::MakeAccessible(DrawnWindow& window,
                                               std::function<std::optional<ws::Rect>()> screenPlace) {
    if (!accessibility_) return nullptr;
    // SetAccessible also hands over the caption the window already has.
    window.SetAccessible(
        accessibility_->AddWindow(window.kind() == DrawnWindow::Kind::Dialog, std::move(screenPlace)));
    return window.accessible();
}

void LinuxBackend::OnSessionEnd() {
    if (applicationEvents_ != nullptr) applicationEvents_->OnSessionEnd();
}

}  // namespace linux_ws
