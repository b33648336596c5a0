// The program's windows as assistive technology sees them: through the accessibility interface
// that Windows' standard controls and windows answer to (IAccessible).
#pragma once

#include <windows.h>

namespace driver {

// Prints, as "@ " and one JSON object, the window's accessible object (OBJID_WINDOW) and its
// client area's (OBJID_CLIENT), each with its descendants: role, role text, name, state bits and
// their texts, default action, the window it stands for, and the HRESULT of each question that
// was not answered with S_OK.
void PrintAccessible(HWND hwnd);

// Does the default action of a control (its client object's, as a screen reader's user does):
// prints the control's name and the HRESULT, and fails unless that is S_OK.
void Press(HWND control);

}  // namespace driver
