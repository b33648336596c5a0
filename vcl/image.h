// A picture drawn unscaled at the top-left corner of its frame. When transparent, the pixels of
// the colour of its bottom-left pixel are not drawn.
#pragma once

#include "vcl/controls.h"

class TImage : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TImage"; }

    const ws::Image& Picture() const { return picture_; }

    // Picture.Resource names the bitmap built into the executable.
    bool SetProperty(const std::string& name, const LayoutValue& value) override;
    void Loaded() override;
    void Paint(ws::Canvas& canvas) override;

private:
    std::string resource_;
    bool transparent_ = false;
    ws::Image picture_;
};
