// Simple messages to the user.
#pragma once

#include "vcl/ansi_string.h"

// Shows the text in a modal message captioned with the application title, with no icon, no
// sound and one "OK" button; returns once it is dismissed or the application is terminating.
void ShowMessage(const AnsiString& text);
