// A top-level window built from a layout text, with the controls painted on it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/graphics.h"
#include "vcl/ws/window_system.h"

class TControl;

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition { poDesigned, poDefault };

// What a form class offers the layout reader to bind by name: its component fields and its
// event handlers.
struct PublishedField {
    std::string name;
    std::function<bool(TComponent*)> bind;  // false when the component is of another class
};
struct PublishedMethod {
    std::string name;
    TNotifyEvent handler;
};
struct Published {
    std::vector<PublishedField> fields;
    std::vector<PublishedMethod> methods;
};

template <class T>
PublishedField Field(const char* name, T*& field) {
    return {name, [&field](TComponent* c) { return (field = dynamic_cast<T*>(c)) != nullptr; }};
}

template <class Form>
PublishedMethod Method(const char* name, Form* form, void (Form::*method)(TObject*)) {
    return {name, [form, method](TObject* sender) { (form->*method)(sender); }};
}

class TForm : public TComponent, private ws::WindowEvents {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;
    const char* ClassName() const override { return "TForm"; }

    // Reads the layout text built into the executable under the upper-cased class name.
    void ReadLayout();
    virtual Published Publish() { return {}; }

    const AnsiString& Caption() const { return caption_; }
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    TColor Color() const { return color_; }
    const TFont& Font() const { return font_; }
    // The restored place and client size.
    ws::Rect RestoredBounds() const;
    bool AlphaBlend() const { return alphaBlend_; }
    int AlphaBlendValue() const { return alphaBlendValue_; }
    bool Visible() const { return visible_; }
    const std::vector<TControl*>& Controls() const { return controls_; }

    void Show();
    void Hide();
    // The main form's Close ends the application; any other form is hidden.
    void Close();

    bool SetProperty(const std::string& name, const LayoutValue& value) override;
    void Loaded() override;

    void InsertControl(TControl* control) { controls_.push_back(control); }
    void InvalidateRect(const ws::Rect& rect);
    // A control's text or place changed: the window hears of the texts anew.
    void ReadableTextsChanged();
    // The controls' texts in reading order: line by line from the top, each line from the left.
    std::vector<ws::ReadableText> ReadableTexts() const;

    // The native window, made on first use.
    ws::Window& Handle();
    bool HandleAllocated() const { return window_ != nullptr; }

private:
    void ScaleForDisplay();
    void ShowInState();

    void OnPaint(ws::Canvas& canvas) override;
    void OnCloseRequest() override;
    // Minimizing any of the program's windows minimizes the program.
    void OnMinimize() override;
    void OnRestore() override;

    AnsiString caption_;
    TWindowState windowState_ = wsNormal;
    TPosition position_ = poDesigned;
    int left_ = 0, top_ = 0, clientWidth_ = 0, clientHeight_ = 0;
    TColor color_ = clBlack;
    TFont font_;
    int pixelsPerInch_ = 96;
    int textHeight_ = 12;
    bool alphaBlend_ = false;
    int alphaBlendValue_ = 255;
    ws::Image icon_;
    bool visible_ = false;
    std::vector<TControl*> controls_;
    std::unique_ptr<ws::Window> window_;
};
