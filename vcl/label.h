// A single line of text that sizes itself to its caption and keeps its left edge.
#pragma once

#include "vcl/controls.h"
#include "vcl/graphics.h"

class TLabel : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TLabel"; }

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& caption);
    // The label's own font, or the parent's while ParentFont is set.
    const TFont& Font() const;
    TColor Color() const;

    bool SetProperty(const std::string& name, const LayoutValue& value) override;
    void ChangeScale(int m, int d) override;
    void Loaded() override { AdjustBounds(); }
    void Paint(ws::Canvas& canvas) override;
    std::optional<ws::ReadableText> Readable() const override {
        return ws::ReadableText{caption_, BoundsRect()};
    }

private:
    void AdjustBounds();

    AnsiString caption_;
    TFont font_;
    bool parentFont_ = true;
    TColor color_ = clBlack;
    bool parentColor_ = true;
    bool autoSize_ = true;
    bool transparent_ = false;
};
