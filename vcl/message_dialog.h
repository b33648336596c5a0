// A modal message: shown by the window system, run by the class library.
#pragma once

#include "vcl/ws/window_system.h"

// Shows the message and dispatches events until a button is pressed, Enter or Esc is typed,
// the message window is closed, or the application is asked to terminate. Ctrl+C alone copies
// the message as text to the clipboard and sounds the alert.
void RunMessageDialog(const ws::DialogSpec& spec, ws::Window* owner);

// The message as Ctrl+C puts it on the clipboard: caption, text and buttons between divider
// lines, every line ended by CR LF.
AnsiString MessageCopyText(const ws::DialogSpec& spec);
