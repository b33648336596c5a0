#include "vcl/form.h"

#include <utility>

#include "vcl/application.h"
#include "vcl/controls.h"
#include "vcl/exceptions.h"
#include "vcl/image_files.h"
#include "vcl/layout_reader.h"
#include "vcl/layout_value.h"

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm() = default;

void TForm::ReadLayout() {
    std::string resource = ClassName();
    for (char& c : resource) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ::ReadLayout(*this, Application->LoadResource(resource), resource);
}

void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    if (visible_) ShowInState();
}

void TForm::Show() {
    visible_ = true;
    ShowInState();
}

void TForm::Hide() {
    visible_ = false;
    Handle().Show(ws::WindowState::Hidden);
}

void TForm::Close() {
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::ShowInState() {
    static constexpr ws::WindowState kStates[] = {ws::WindowState::Normal, ws::WindowState::Minimized,
                                                  ws::WindowState::Maximized};
    Handle().Show(kStates[windowState_]);
}

bool TForm::SetProperty(const std::string& name, const LayoutValue& value) {
    if (name == "Caption")
        caption_ = value.AsString();
    else if (name == "BorderStyle")
        value.AsOneOf({"bsNone"});  // the only kind of window this library makes
    else if (name == "WindowState")
        windowState_ = static_cast<TWindowState>(value.AsOneOf({"wsNormal", "wsMinimized", "wsMaximized"}));
    else if (name == "Position")
        position_ = static_cast<TPosition>(value.AsOneOf({"poDesigned", "poDefault"}));
    else if (name == "Left")
        left_ = value.AsInteger();
    else if (name == "Top")
        top_ = value.AsInteger();
    else if (name == "ClientWidth")
        clientWidth_ = value.AsInteger(0, 100'000);
    else if (name == "ClientHeight")
        clientHeight_ = value.AsInteger(0, 100'000);
    else if (name == "Color")
        color_ = ReadColor(value);
    else if (name == "AlphaBlend")
        alphaBlend_ = value.AsBoolean();
    else if (name == "AlphaBlendValue")
        alphaBlendValue_ = value.AsInteger(0, 255);
    else if (name == "PixelsPerInch")
        pixelsPerInch_ = value.AsInteger(1, 10'000);
    else if (name == "TextHeight")
        textHeight_ = value.AsInteger(1, 10'000);
    else if (name == "Icon.Resource")
        icon_ = DecodeIco(Application->LoadResource(value.AsString().Bytes()));
    else if (name.starts_with("Font."))
        return font_.SetProperty(name.substr(5), value);
    else
        return TComponent::SetProperty(name, value);
    return true;
}

void TForm::Loaded() {
    ScaleForDisplay();
    for (int i = 0; i < ComponentCount(); ++i) Components(i)->Loaded();
}

// The layout was made for a window font whose text was textHeight_ pixels high at
// pixelsPerInch_. On another display the font is set for the display's density and everything
// scales by the height its text really has there. Where the face is not installed, the
// substitute's line spacing is not the face's (a taller one pushed the countdown off the
// screen), so the face's own height at this density counts instead.
void TForm::ScaleForDisplay() {
    ws::Backend& backend = Application->Backend();
    const int ppi = backend.PixelsPerInch();
    if (ppi != pixelsPerInch_) font_.SetHeight(MulDivRound(font_.Height(), ppi, pixelsPerInch_));
    const ws::Font& font = font_.Handle();
    const int m = backend.IsSubstitute(font) ? MulDivRound(textHeight_, ppi, pixelsPerInch_)
                                             : backend.TextExtent(font, "0").height;
    if (m == textHeight_ || m <= 0) return;
    for (TControl* control : controls_) control->ChangeScale(m, textHeight_);
    clientWidth_ = MulDivRound(clientWidth_, m, textHeight_);
    clientHeight_ = MulDivRound(clientHeight_, m, textHeight_);
}

// A window without a frame gets no default place from the system: it goes to the top-left.
ws::Rect TForm::RestoredBounds() const {
    const bool designed = position_ == poDesigned;
    return {designed ? left_ : 0, designed ? top_ : 0, clientWidth_, clientHeight_};
}

void TForm::InvalidateRect(const ws::Rect& rect) {
    if (window_) window_->Invalidate(rect);
}

void TForm::ReadableTextsChanged() {
    if (window_) window_->SetReadableTexts(ReadableTexts());
}

namespace {

// Stable, and small in code: a form has a handful of controls.
template <class Less>
void SortIndices(std::vector<std::size_t>& order, Less less) {
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && less(order[j], order[j - 1]); --j) std::swap(order[j], order[j - 1]);
}

}  // namespace

// A line is the texts that start above the bottom of its first (topmost) text: the counter's
// caption sits a few pixels higher than the words around it and must still be read between them.
std::vector<ws::ReadableText> TForm::ReadableTexts() const {
    std::vector<ws::ReadableText> found;
    for (const TControl* control : controls_)
        if (auto readable = control->Readable()) found.push_back(std::move(*readable));
    std::vector<std::size_t> order(found.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    SortIndices(order,
                [&](std::size_t a, std::size_t b) { return found[a].bounds.top < found[b].bounds.top; });
    std::vector<int> line(found.size());
    int bottom = 0, number = -1;
    for (std::size_t i : order) {
        if (number < 0 || found[i].bounds.top >= bottom) {
            ++number;
            bottom = found[i].bounds.Bottom();
        }
        line[i] = number;
    }
    SortIndices(order, [&](std::size_t a, std::size_t b) {
        return line[a] != line[b] ? line[a] < line[b] : found[a].bounds.left < found[b].bounds.left;
    });
    std::vector<ws::ReadableText> texts;
    for (std::size_t i : order) texts.push_back(std::move(found[i]));
    return texts;
}

ws::Window& TForm::Handle() {
    if (window_) return *window_;
    window_ = Application->Backend().CreateFormWindow(Application->AppWindow(), *this);
    window_->SetCaption(caption_);
    if (icon_.width > 0) window_->SetIcon(icon_);
    window_->SetBounds(RestoredBounds());
    window_->SetOpacity(static_cast<std::uint8_t>(alphaBlend_ ? alphaBlendValue_ : 255));
    window_->SetReadableTexts(ReadableTexts());
    return *window_;
}

void TForm::OnPaint(ws::Canvas& canvas) {
    try {
        const ws::Size size = canvas.ClientSize();
        canvas.FillRect({0, 0, size.width, size.height}, ColorToRgb(color_));
        for (TControl* control : controls_) control->Paint(canvas);
    } catch (...) {
        Application->HandleExceptionAfterDispatch();
    }
}

void TForm::OnMinimize() { Application->Minimize(); }
void TForm::OnRestore() { Application->Restore(); }

void TForm::OnCloseRequest() {
    try {
        Close();
    } catch (...) {
        Application->HandleException();
    }
}
