#include "vcl/ws/win32/font.h"

#include "vcl/ws/win32/text.h"

namespace win32 {

// The font mapper substitutes a face that is not installed by one with the same charset.
GdiFont::GdiFont(const ws::FontSpec& request) : face_(Wide(request.face).substr(0, LF_FACESIZE - 1)) {
    font_.reset(CreateFontW(request.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            static_cast<DWORD>(request.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face_.c_str()));
}

HFONT GdiFont::Handle() const {
    return font_ ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace win32
