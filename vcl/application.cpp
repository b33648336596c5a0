#include "vcl/application.h"

#include <algorithm>

#include "vcl/error_reports.h"
#include "vcl/image_files.h"
#include "vcl/message_events.h"

TApplication* Application = nullptr;

namespace {

constexpr std::size_t kMaxTitle = 255;

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

AnsiString ExtractFileName(const AnsiString& path) {
    const std::string& s = path.Bytes();
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); i += mbcs::CharLength(s, i))
        if (IsPathSeparator(s[i])) start = i + 1;
    return AnsiString(s.substr(start));
}

AnsiString TitleFromExecutablePath(const AnsiString& path) {
    std::string name = ExtractFileName(path).Bytes();
    name = name.substr(0, mbcs::FindChar(name, '.'));
    // Cut at a character boundary within the limit.
    std::size_t end = 0;
    for (std::size_t i = 0; i < name.size(); i += mbcs::CharLength(name, i))
        if (i + mbcs::CharLength(name, i) <= kMaxTitle) end = i + mbcs::CharLength(name, i);
    return AnsiString(mbcs::LowerCaseFrom(name.substr(0, end), 1));
}

TApplication::TApplication(ws::Backend& backend) : TComponent(nullptr), backend_(backend) {
    Application = this;
    title_ = TitleFromExecutablePath(backend_.ExecutablePath());
    icon_ = DecodeIco(LoadResource("MAINICON"));
    appWindow_ = backend_.CreateAppWindow(*this);
    appWindow_->SetCaption(title_);
    appWindow_->SetIcon(icon_);
}

// Forms go before the taskbar entry's window that owns their windows.
TApplication::~TApplication() {
    DestroyComponents();
    appWindow_.reset();
    Application = nullptr;
}

void TApplication::CreateMainWindow(TForm& form) {
    form.Handle();
    mainForm_ = &form;
}

void TApplication::Run() {
    if (mainForm_ == nullptr) return;
    switch (backend_.StartupShowRequest()) {
        case ws::ShowRequest::Maximized:
            mainForm_->SetWindowState(wsMaximized);
            break;
        case ws::ShowRequest::MinimizedNoActivate:
            mainForm_->SetWindowState(wsMinimized);
            break;
        case ws::ShowRequest::Default:
            break;
    }
    if (mainForm_->WindowState() == wsMinimized) {
        Minimize();
    } else {
        appWindow_->Show(ws::WindowState::Normal);
        mainForm_->Show();
    }
    while (!terminated_) Dispatch();
}

// A window system's error while running is reported as an event handler's is, and the program
// goes on; one that cost the connection ends the program, since nothing can be shown.
void TApplication::Dispatch() {
    try {
        backend_.WaitAndDispatch();
    } catch (const ws::WindowSystemError& error) {
        if (error.connectionLost()) throw;
        HandleException();
    }
    while (!afterDispatch_.empty()) {
        const std::exception_ptr error = afterDispatch_.front();
        afterDispatch_.erase(afterDispatch_.begin());
        try {
            std::rethrow_exception(error);
        } catch (...) {
            HandleException();
        }
    }
}

std::string TApplication::LoadResource(const std::string& name) {
    std::optional<std::string> data = backend_.LoadResource(name);
    if (!data) throw EResNotFound(AnsiString("Resource " + name + " not found"));
    return std::move(*data);
}

namespace {

// The exception being handled, as an Exception.
template <class Report>
void ReportCurrentException(Report report) {
    try {
        throw;
    } catch (const Exception& e) {
        report(e);
    } catch (const std::exception& e) {
        report(Exception(AnsiString(e.what())));
    } catch (...) {
        report(Exception(AnsiString("Unknown error")));
    }
}

}  // namespace

void TApplication::HandleException() {
    ReportCurrentException([this](const Exception& e) {
        ws::MessageSpec message{title_, HandlerErrorText(e.Message()), ws::MessageIcon::Error, {"OK"}, 0,
                                false};
        MessageDialog(message, appWindow_.get());
    });
}

void TApplication::HandleExceptionAfterDispatch() { afterDispatch_.push_back(std::current_exception()); }

void TApplication::ShowStartupException() {
    ReportCurrentException([this](const Exception& e) {
        const AnsiString text = StartupErrorText(e.ClassName(), ExtractFileName(backend_.ExecutablePath()),
                                                 e.Address(), e.Message());
        ws::MessageSpec message{
            AnsiString::FromUtf8("アプリケーション エラー"), text, ws::MessageIcon::Error, {"OK"}, 0, true};
        MessageDialog(message, nullptr);
    });
}

void TApplication::MessageDialog(const ws::MessageSpec& message, ws::Window* owner) {
    MessageEvents events(message);
    std::unique_ptr<ws::Window> window;
    {
        // Nested messages (an error while one is open) leave the outer ones' windows disabled.
        // They are enabled again before the message goes, so that the system hands the focus
        // back to the program rather than to another one.
        struct Modal {
            TApplication& app;
            std::vector<ws::Window*> disabled = app.DisableWindows();
            ~Modal() {
                for (ws::Window* w : disabled) {
                    w->SetEnabled(true);
                    std::erase(app.disabled_, w);
                }
            }
        } modal{*this};
        window = backend_.CreateMessageWindow(message, owner, events);
        events.Attach(window.get());
        messages_.push_back(window.get());
        struct Open {
            std::vector<ws::Window*>& messages;
            ~Open() { messages.pop_back(); }
        } open{messages_};
        while (!events.Done() && !terminated_) Dispatch();
    }
}

bool TApplication::TakesInput(const ws::Window* window) const {
    return std::find(disabled_.begin(), disabled_.end(), window) == disabled_.end();
}

std::vector<ws::Window*> TApplication::DisableWindows() {
    std::vector<ws::Window*> windows{appWindow_.get()};
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TForm*>(Components(i)); form != nullptr && form->HandleAllocated())
            windows.push_back(&form->Handle());
    windows.insert(windows.end(), messages_.begin(), messages_.end());
    std::vector<ws::Window*> disabled;
    for (ws::Window* window : windows) {
        if (std::find(disabled_.begin(), disabled_.end(), window) != disabled_.end()) continue;
        window->SetEnabled(false);
        disabled_.push_back(window);
        disabled.push_back(window);
    }
    return disabled;
}

// Minimizing the taskbar entry takes every window of the program along, open messages included;
// restoring brings them back, the main form in the normal state when it was minimized itself,
// and the messages on top of it, innermost last, so that the keyboard goes to the one in front.
void TApplication::Minimize() {
    if (minimized_) return;
    minimized_ = true;
    appWindow_->Show(ws::WindowState::Minimized);
    if (mainForm_ != nullptr && mainForm_->Visible()) mainForm_->Handle().Show(ws::WindowState::Hidden);
    for (ws::Window* message : messages_) message->Show(ws::WindowState::Hidden);
}

void TApplication::Restore() {
    if (!minimized_) return;
    minimized_ = false;
    appWindow_->Show(ws::WindowState::Normal);
    if (mainForm_ != nullptr) {
        if (mainForm_->WindowState() == wsMinimized) mainForm_->SetWindowState(wsNormal);
        mainForm_->Show();
    }
    for (ws::Window* message : messages_) message->Show(ws::WindowState::Normal);
}

void TApplication::OnCloseRequest() {
    try {
        if (mainForm_ != nullptr) mainForm_->Close();
    } catch (...) {
        HandleException();
    }
}

void TApplication::OnMinimize() { Minimize(); }
void TApplication::OnRestore() { Restore(); }
void TApplication::OnSessionEnd() { Terminate(); }
