/*
 * Holds a caption with a font and colour that are either the label's own or looked up in the
 * parent at each use. Setting a font property or Color in the layout switches to the label's own,
 * and a later ParentFont or ParentColor can switch back. Properties only fill fields; Loaded()
 * then fits the size to the text.
 */
#include "vcl/label.h"

#include "vcl/application.h"
#include "vcl/layout_value.h"

void TLabel::SetCaption(const AnsiString& caption) {
    caption_ = caption;
    // Comes first so that the bounds Readable() reports already fit the new caption.
    AdjustBounds();
    Invalidate();
    ReadableChanged();
}

const TFont& TLabel::Font() const { return parentFont_ && Parent() != nullptr ? Parent()->Font() : font_; }

TColor TLabel::Color() const { return parentColor_ && Parent() != nullptr ? Parent()->Color() : color_; }

bool TLabel::SetProperty(const std::string& name, const LayoutValue& value) {
    if (name == "Caption") {
        caption_ = value.AsString();
    } else if (name.starts_with("Font.")) {
        // Font.Height reaches the font as Height; a name the font rejects leaves parentFont_
        // unchanged.
        if (!font_.SetProperty(name.substr(5), value)) return false;
        parentFont_ = false;
    } else if (name == "ParentFont") {
        parentFont_ = value.AsBoolean();
    } else if (name == "Color") {
        color_ = ReadColor(value);
        parentColor_ = false;
    } else if (name == "ParentColor") {
        parentColor_ = value.AsBoolean();
    } else if (name == "AutoSize") {
        autoSize_ = value.AsBoolean();
    } else if (name == "Transparent") {
        transparent_ = value.AsBoolean();
    } else {
        return TControl::SetProperty(name, value);
    }
    return true;
}

// Font sizes scale in whole points at the display's density, as a person would pick them.
void TLabel::ChangeScale(int m, int d) {
    TControl::ChangeScale(m, d);
    if (parentFont_) return;
    const int ppi = Application->Backend().PixelsPerInch();
    // At 120 pixels per inch a height of -15 is 9 points; scaled by 5/4 that is 11.25, taken as
    // 11, which gives -18 where direct scaling would give -18.75.
    const int points = MulDivRound(-font_.Height(), 72, ppi);
    font_.SetHeight(-MulDivRound(MulDivRound(points, m, d), ppi, 72));
}

void TLabel::AdjustBounds() {
    if (!autoSize_) return;
    const ws::Size extent = Application->Backend().TextExtent(Font().Handle(), caption_);
    SetBounds({Left(), Top(), extent.width, extent.height});
}

void TLabel::Paint(ws::Canvas& canvas) {
    if (!transparent_) canvas.FillRect(BoundsRect(), ColorToRgb(Color()));
    canvas.TextOut(Left(), Top(), caption_, Font().Handle(), ColorToRgb(Font().Color()));
}
