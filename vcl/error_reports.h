// Texts of the two default error reports.
#pragma once

#include <cstdint>

#include "vcl/ansi_string.h"

// An error raised by an event handler: its message, with a full stop added when the message
// is not empty and its last whole character compares greater than "." byte by byte.
AnsiString HandlerErrorText(const AnsiString& message);

// An error that ended the start-up: its kind, the module it arose in, the address as eight
// upper-case hexadecimal digits and its message, with a full stop added unless the message is
// empty or already ends in one.
AnsiString StartupErrorText(const char* kind, const AnsiString& moduleFileName, std::uintptr_t address,
                            const AnsiString& message);
