/*
 * Turns layout colours into the window system's byte order, and keeps a font's description apart
 * from the handle made from it. Changing the description drops the handle, and the next Handle()
 * call asks the application's backend for a new one.
 */
#include "vcl/graphics.h"

#include "vcl/application.h"
#include "vcl/layout_value.h"

ws::Rgb ColorToRgb(TColor color) {
    // No control paints in the system's window-text colour; black stands for it.
    if (color & 0x80000000u) return 0x000000;
    // Red and blue trade places and green stays: clRed, 0x0000FF, becomes 0xFF0000.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

TColor ReadColor(const LayoutValue& value) {
    static constexpr TColor kColors[] = {clBlack, clRed, clLime, clFuchsia, clWindowText};
    // The names must stand in the order of kColors, since the index of one selects the other.
    return kColors[value.AsOneOf({"clBlack", "clRed", "clLime", "clFuchsia", "clWindowText"})];
}

void TFont::SetHeight(int height) {
    spec_.height = height;
    handle_.reset();
}

bool TFont::SetProperty(const std::string& name, const LayoutValue& value) {
    if (name == "Name") {
        spec_.face = value.AsString();
    } else if (name == "Charset") {
        spec_.charset =
            value.AsOneOf({"DEFAULT_CHARSET", "SHIFTJIS_CHARSET"}) == 0 ? DEFAULT_CHARSET : SHIFTJIS_CHARSET;
    } else if (name == "Height") {
        spec_.height = value.AsInteger(-1000, 1000);
    } else if (name == "Color") {
        color_ = ReadColor(value);
    } else if (name == "Style") {
        if (value.kind != LayoutValue::Kind::Set || !value.set.empty())
            value.Fail("only an empty style [] is supported");
    } else {
        return false;
    }
    handle_.reset();
    return true;
}

// The reference is good only until SetHeight() or SetProperty() resets the handle.
const ws::Font& TFont::Handle() const {
    if (!handle_) handle_ = Application->Backend().CreateFont(spec_);
    return *handle_;
}
