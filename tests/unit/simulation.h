// Runs the whole program on the simulated window system.
#pragma once

#include <string>

#include "vcl/program.h"
#include "vcl/ws/headless/headless.h"

// Ways a person dismisses a message.
enum class Dismissal { Enter, Escape, OkButton, CloseBox };

// Schedules the dismissal of every message `afterMs` after it opens.
void DismissMessages(headless::HeadlessBackend& sim, Dismissal how, headless::Millis afterMs = 1000);

// Code page 932 bytes of a UTF-8 text.
AnsiString Sjis(const std::string& utf8);
