/*
 * Keeps a control's place on its form and passes changes on to that form. Layout reading writes
 * the bounds directly, while later moves and scaling go through SetBounds, which asks for repaints
 * and has the readable texts gathered again. Without a parent, both notifications do nothing.
 */
#include "vcl/controls.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "vcl/form.h"
#include "vcl/layout_value.h"

int MulDivRound(int a, int m, int d) {
    const long long n = static_cast<long long>(a) * m;
    // Adding half the divisor before dividing rounds halves up, and the sign returns afterwards:
    // for -5 * 1 / 2 this is (10 + 2) / 4 = 3, so the result is -3.
    const long long q =
        std::min<long long>((2 * std::llabs(n) + std::llabs(d)) / (2 * std::llabs(d)), INT_MAX);
    return static_cast<int>((n < 0) != (d < 0) ? -q : q);
}

void TControl::SetParent(TForm* parent) {
    parent_ = parent;
    parent_->InsertControl(this);
}

void TControl::SetBounds(const ws::Rect& bounds) {
    if (bounds == bounds_) return;
    // Both the area being left and the one being taken need repainting, hence a call on each side
    // of the assignment.
    Invalidate();
    bounds_ = bounds;
    Invalidate();
    ReadableChanged();
}

bool TControl::SetProperty(const std::string& name, const LayoutValue& value) {
    if (name == "Left")
        bounds_.left = value.AsInteger();
    else if (name == "Top")
        bounds_.top = value.AsInteger();
    else if (name == "Width")
        bounds_.width = value.AsInteger(0, 1'000'000);
    else if (name == "Height")
        bounds_.height = value.AsInteger(0, 1'000'000);
    else
        return TComponent::SetProperty(name, value);
    return true;
}

void TControl::ChangeScale(int m, int d) {
    const int left = MulDivRound(bounds_.left, m, d);
    const int top = MulDivRound(bounds_.top, m, d);
    // Scaling the edges rather than the size keeps touching controls touching. With left 1, width
    // 1 and 3 / 2, the edges become 2 and 3, so the width stays 1.
    SetBounds(
        {left, top, MulDivRound(bounds_.Right(), m, d) - left, MulDivRound(bounds_.Bottom(), m, d) - top});
}

void TControl::Invalidate() {
    if (parent_ != nullptr) parent_->InvalidateRect(bounds_);
}

void TControl::ReadableChanged() {
    if (parent_ != nullptr) parent_->ReadableTextsChanged();
}
