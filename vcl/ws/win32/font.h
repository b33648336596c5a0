// A GDI font for a face, charset and height named by the layout.
#pragma once

#include <string>

#include "vcl/ws/win32/built_in_face.h"
#include "vcl/ws/win32/handles.h"
#include "vcl/ws/window_system.h"

namespace win32 {

class GdiFont : public ws::Font {
public:
    GdiFont(const ws::FontSpec& request, const BuiltInFace& builtIn);
    HFONT Handle() const;
    // The face the request named.
    const std::wstring& Face() const { return face_; }

private:
    std::wstring face_;
    UniqueFont font_;
};

}  // namespace win32
