// Number conversion and the alert sound.
#pragma once

#include "vcl/ansi_string.h"

// Decimal text to integer: an optional sign and decimal digits, nothing else. Anything else,
// or a value outside the int range, raises EConvertError.
int StrToInt(const AnsiString& text);

// Decimal text without leading zeros, spaces or a sign for non-negative values.
AnsiString IntToStr(int value);

// Plays the window system's default alert sound and returns at once.
void Beep();
