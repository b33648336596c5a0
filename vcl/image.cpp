/*
 * Collects a resource name and a transparency flag as properties, then decodes the picture in
 * Loaded(), so the order of the two in the layout does not matter. Paint() draws the finished
 * image, or nothing while its width is 0.
 */
#include "vcl/image.h"

#include "vcl/application.h"
#include "vcl/exceptions.h"
#include "vcl/image_files.h"
#include "vcl/layout_value.h"

bool TImage::SetProperty(const std::string& name, const LayoutValue& value) {
    if (name == "Picture.Resource")
        resource_ = value.AsString().Bytes();
    else if (name == "Transparent")
        transparent_ = value.AsBoolean();
    else
        return TControl::SetProperty(name, value);
    return true;
}

void TImage::Loaded() {
    if (resource_.empty()) return;
    const Bitmap bitmap = DecodeBmp(Application->LoadResource(resource_));
    if (bitmap.width == 0 || bitmap.height == 0) return;
    // The colour of the bottom-left pixel is the background to leave out.
    const std::uint32_t transparent = transparent_ ? bitmap.At(0, bitmap.height - 1) : 0xFFFFFFFFu;
    // Decoded pixels have a zero top byte, so 0xFFFFFFFF matches none and all come out opaque.
    picture_ = TransparentImage(bitmap, transparent);
}

void TImage::Paint(ws::Canvas& canvas) {
    if (picture_.width > 0) canvas.Draw(Left(), Top(), picture_);
}
