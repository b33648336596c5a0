#include "vcl/ws/win32/font.h"

#include <cwchar>

#include "vcl/ws/win32/text.h"

namespace win32 {

// The font mapper substitutes a face that is not installed by one with the same charset; the
// built-in face stands in for one without Japanese.
GdiFont::GdiFont(const ws::FontSpec& request, const BuiltInFace& builtIn)
    : face_(Wide(request.face).substr(0, LF_FACESIZE - 1)) {
    LOGFONTW description{};
    description.lfHeight = request.height;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = static_cast<BYTE>(request.charset);
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::wcscpy(description.lfFaceName, face_.c_str());
    font_ = builtIn.CreateFont(description);
}

HFONT GdiFont::Handle() const {
    return font_ ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace win32
