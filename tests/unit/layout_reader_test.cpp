// Reading layout texts: what a well-formed one builds, and how a malformed one is refused.
#include <gtest/gtest.h>

#include "simulation.h"
#include "vcl/exceptions.h"
#include "warning_screen/unit1.h"

namespace {

using headless::HeadlessBackend;

// Reads `layout` as TForm1's; returns the error message, or "" when it was read.
std::string ReadError(const std::string& layout) {
    HeadlessBackend sim;
    // The layout has to be in place before CreateForm, which reads it.
    sim.SetResource("TFORM1", layout);
    TApplication application(sim);
    // Starts as null so that the handler below can tell whether a failed CreateForm touched it.
    TForm1* form = nullptr;
    // Only parser errors are turned into a result; an exception of another type leaves this
    // function and fails the test.
    try {
        application.CreateForm(form);
    } catch (const EParserError& e) {
        // A refused layout must leave nothing half-built: the caller's pointer stays null and the
        // application holds no component.
        EXPECT_EQ(form, nullptr);
        EXPECT_EQ(application.ComponentCount(), 0);
        return e.Message().ToUtf8();
    }
    return "";
}

// A minimal layout with every component TForm1 binds; `extra` goes inside the timer.
std::string Layout(const std::string& formProperties,
                   const std::string& timerProperties = "OnTimer = Timer1Timer") {
    std::string text = "object Form1: TForm1\n" + formProperties + "\n";
    text += "  object Image1: TImage\n  end\n";
    for (int i = 1; i <= 7; ++i) text += "  object Label" + std::to_string(i) + ": TLabel\n  end\n";
    text += "  object Timer1: TTimer\n    " + timerProperties + "\n  end\nend\n";
    return text;
}

TEST(LayoutReader, ReadsAWellFormedText) {
    // A doubled quote inside a text stands for one quote, and [] is the one font style accepted.
    EXPECT_EQ(ReadError(Layout("  Caption = 'It''s'\n  Font.Style = []")), "");
}

TEST(LayoutReader, RefusesMalformedTextNamingTheLine) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {Layout("  Colour = clBlack"), "TFORM1 line 2: TForm1 has no property Colour"},
        {Layout("  Color = clMauve"), "TFORM1 line 2: Color: unknown value 'clMauve'"},
        {Layout("  ClientWidth = 'wide'"), "TFORM1 line 2: ClientWidth: expected a number"},
        {Layout("  AlphaBlendValue = 256"), "TFORM1 line 2: AlphaBlendValue: value 256 is outside 0..255"},
        {Layout("  Font.Style = [fsBold]"), "TFORM1 line 2: Font.Style: only an empty style [] is supported"},
        {Layout("  Caption = 'open"), "TFORM1 line 2: unterminated text"},
        {Layout("  Caption 'x'"), "TFORM1 line 2: expected '='"},
        {Layout("  Caption = "), "TFORM1 line 2: expected a value"},
        {Layout("", "OnTimer = Timer2Timer"), "TFORM1 line 20: handler Timer2Timer not found in TForm1"},
        {Layout("", "Interval = 'x'"), "TFORM1 line 20: Interval: expected a number"},
        {Layout("  object Shape1: TShape\n  end"), "TFORM1 line 2: unknown class TShape"},
        {Layout("  object Label1: TLabel\n  end"), "TFORM1 line 6: duplicate component name Label1"},
        {Layout("  object Image1: TLabel\n  end"),
         "TFORM1 line 2: Image1 is not of the class the form expects"},
        {Layout("  Left = 99999999999"), "TFORM1 line 2: number too large"},
        {Layout("  Caption = @"), "TFORM1 line 2: unexpected character '@'"},
        {"object Form1: TForm2\nend\n", "TFORM1 line 1: expected an object of class TForm1"},
        {"object Form1: TForm1\nend\n", "TFORM1 line 2: component Image1 is missing"},
        {"object Form1: TForm1\n  object Timer1: TTimer\n", "TFORM1 line 3: missing 'end' of Timer1"},
        {"object Form1: TForm1\n  Caption = 'a'\n", "TFORM1 line 3: missing 'end' of Form1"},
        {"", "TFORM1 line 1: expected 'object'"},
        {"object Form1: TForm1\n  object Label1: TLabel\n    object Label2: TLabel\n",
         "TFORM1 line 3: TLabel cannot hold components"},
        {Layout("") + "object", "TFORM1 line 23: unexpected text after the last 'end'"},
        {"object Form1: TForm1\n  Caption = '\x8A\xEB\x8C\xAF'\nend\n",
         "TFORM1 line 2: the text is not UTF-8"},
    };
    // The layout is printed on failure, since the messages alone do not tell which case it was.
    for (const auto& c : cases) EXPECT_EQ(ReadError(c.text), c.message) << c.text;
}

TEST(LayoutReader, BindsFieldsAndHandlersByName) {
    // No layout is set here, so the form is built from the one the simulation supplies by itself.
    HeadlessBackend sim;
    TApplication application(sim);
    TForm1* form = nullptr;
    application.CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(application.MainForm(), form);
    EXPECT_EQ(form->Name(), AnsiString("Form1"));
    EXPECT_EQ(form->Label5->Name(), AnsiString("Label5"));
    // The counter's first text and the timer's interval belong together: 30 steps of 1000 ms.
    EXPECT_EQ(form->Label5->Caption(), AnsiString("30"));
    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_EQ(form->Timer1->Interval(), 1000);
    // Creation order is painting order.
    std::vector<std::string> names;
    // Timer1 is missing from the expected names because only controls are listed here, and a timer
    // is not one.
    for (TControl* control : form->Controls()) names.push_back(control->Name().Bytes());
    EXPECT_EQ(names, (std::vector<std::string>{"Image1", "Label1", "Label2", "Label3", "Label4", "Label5",
                                               "Label6", "Label7"}));
}

}  // namespace
