// Colours and fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vcl/ansi_string.h"
#include "vcl/ws/window_system.h"

class LayoutValue;

// A colour as the layout names it: 0x00BBGGRR, or a system colour with the top bit set.
enum TColor : std::uint32_t {
    clBlack = 0x000000,
    clRed = 0x0000FF,
    clLime = 0x00FF00,
    clFuchsia = 0xFF00FF,
    clWindowText = 0x80000008,
};

ws::Rgb ColorToRgb(TColor color);
TColor ReadColor(const LayoutValue& value);

enum TFontCharset : int { DEFAULT_CHARSET = 1, SHIFTJIS_CHARSET = 128 };

// A font description; its window-system handle is made when first needed.
class TFont {
public:
    const AnsiString& Name() const { return spec_.face; }
    int Charset() const { return spec_.charset; }
    int Height() const { return spec_.height; }
    void SetHeight(int height);
    TColor Color() const { return color_; }

    // Reads Name, Charset, Height, Color and Style (which must be empty).
    bool SetProperty(const std::string& name, const LayoutValue& value);

    const ws::Font& Handle() const;

private:
    ws::FontSpec spec_{AnsiString(), DEFAULT_CHARSET, -12};  // an empty face: the system's default
    TColor color_ = clWindowText;
    mutable std::unique_ptr<ws::Font> handle_;
};
