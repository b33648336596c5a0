// Controls drawn on a form: a place on it and a way to paint themselves.
#pragma once

#include <optional>

#include "vcl/classes.h"
#include "vcl/ws/window_system.h"

class TForm;

class TControl : public TComponent {
public:
    using TComponent::TComponent;
    const char* ClassName() const override { return "TControl"; }

    TForm* Parent() const { return parent_; }
    void SetParent(TForm* parent);

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.width; }
    int Height() const { return bounds_.height; }
    const ws::Rect& BoundsRect() const { return bounds_; }
    void SetBounds(const ws::Rect& bounds);

    bool SetProperty(const std::string& name, const LayoutValue& value) override;
    // Multiplies place and size by m / d (the form's scaling for the display).
    virtual void ChangeScale(int m, int d);
    virtual void Paint(ws::Canvas& canvas) = 0;
    // The text a screen reader is told the control shows, where it has one.
    virtual std::optional<ws::ReadableText> Readable() const { return std::nullopt; }

protected:
    // Asks the parent form to repaint the control's area.
    void Invalidate();
    // Tells the parent form that what the control reads as changed.
    void ReadableChanged();

private:
    TForm* parent_ = nullptr;
    ws::Rect bounds_;
};

// Rounds a * m / d to the nearest integer, halves away from zero; d is not 0. Saturates.
int MulDivRound(int a, int m, int d);
