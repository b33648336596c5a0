// The application object: title, icon and taskbar entry, the main form, the event loop, and the
// default reports of errors that nobody handled.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/exceptions.h"
#include "vcl/form.h"
#include "vcl/ws/window_system.h"

// The title derived from the executable's path: the file name after the last path separator,
// cut at its first '.', every character after the first lower-cased; whole characters only.
AnsiString TitleFromExecutablePath(const AnsiString& path);
// The file name after the last path separator (whole characters only).
AnsiString ExtractFileName(const AnsiString& path);

class TApplication : public TComponent, private ws::WindowEvents {
public:
    explicit TApplication(ws::Backend& backend);
    ~TApplication() override;
    const char* ClassName() const override { return "TApplication"; }

    ws::Backend& Backend() { return backend_; }
    const AnsiString& Title() const { return title_; }
    const ws::Image& Icon() const { return icon_; }
    TForm* MainForm() const { return mainForm_; }
    // The taskbar entry's window, which owns the program's other windows.
    ws::Window& AppWindow() { return *appWindow_; }
    bool Terminated() const { return terminated_; }

    void Initialize() {}

    // Creates a form and sets `reference` to it before its layout is read; the first form
    // created becomes the main form. When building fails, `reference` is reset.
    template <class T>
    void CreateForm(T*& reference);

    // Shows the main form as the start-up request asks and dispatches events until
    // termination is requested.
    void Run();
    void Terminate() { terminated_ = true; }

    // The resource built into the executable; EResNotFound when it is missing.
    std::string LoadResource(const std::string& name);

    // Reports the exception being handled in a message owned by the taskbar entry; call it
    // from a catch block. The program goes on afterwards.
    void HandleException();
    // The same report, made once the event being dispatched is over: for an error raised while
    // a window paints, whose report must not run its loop inside the backend's paint.
    void HandleExceptionAfterDispatch();
    // The report for an error that ended the start-up; call it from a catch block.
    void ShowStartupException();

    // Shows a modal message and dispatches events until it is dismissed or termination is
    // requested. The program's windows take no input meanwhile.
    void MessageDialog(const ws::MessageSpec& message, ws::Window* owner);
    // Whether the window takes keyboard and mouse input: not from behind an open message.
    bool TakesInput(const ws::Window* window) const;

    // Minimizing any of the program's windows minimizes the program: every window goes,
    // open messages included; restoring brings them all back.
    void Minimize();
    void Restore();

private:
    void CreateMainWindow(TForm& form);
    // Dispatches what the backend has, then reports the errors that waited for it to finish.
    void Dispatch();
    // Disables every window of the program not yet disabled by an open message; returns those.
    std::vector<ws::Window*> DisableWindows();

    void OnCloseRequest() override;
    void OnMinimize() override;
    void OnRestore() override;
    void OnSessionEnd() override;

    ws::Backend& backend_;
    AnsiString title_;
    ws::Image icon_;
    std::unique_ptr<ws::Window> appWindow_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool minimized_ = false;
    std::vector<ws::Window*> messages_;  // open modal messages, innermost last
    std::vector<ws::Window*> disabled_;
    std::vector<std::exception_ptr> afterDispatch_;
};

extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    try {
        form->ReadLayout();
        if (mainForm_ == nullptr) CreateMainWindow(*form);
    } catch (...) {
        reference = nullptr;
        delete form;
        throw;
    }
}
