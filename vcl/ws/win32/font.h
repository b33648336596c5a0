// A GDI font for a face, charset and height named by the layout.
#pragma once

#include "vcl/ws/win32/handles.h"
#include "vcl/ws/window_system.h"

namespace win32 {

class GdiFont : public ws::Font {
public:
    explicit GdiFont(const ws::FontSpec& request);
    HFONT Handle() const;

private:
    UniqueFont font_;
};

}  // namespace win32
