// Reads a layout text into a form: the form's own settings, the components it owns with
// theirs, bound to the form's published fields and handlers by name.
//
//   object Form1: TForm1
//     Caption = '危険'
//     Font.Height = -12
//     Font.Style = []
//     object Timer1: TTimer
//       OnTimer = Timer1Timer
//     end
//   end
//
// The text is UTF-8; quoted texts become code page 932. Anything malformed raises EParserError
// naming the line and what is wrong.
#pragma once

#include <string>
#include <string_view>

class TForm;

void ReadLayout(TForm& form, std::string_view text, const std::string& sourceName);
