// How the class library runs a program.
#pragma once

#include "vcl/ws/window_system.h"

// The program's own statements, defined by the program. Errors it does not handle end the
// start-up with the default report.
void ProgramMain();

// Creates the application object on the window system, runs the program's statements and
// releases everything. Returns the exit status: 0 after a normal end, 1 after a start-up error.
// An application object that cannot be made (its icon missing, say) throws.
int ExecuteProgram(ws::Backend& backend);
