// The Windows API as this backend uses it: the wide functions only, and without the
// headers' generic-name macros that would rename the seam's own members.
#pragma once

#ifndef UNICODE
#define UNICODE  // the generic names (IDI_ERROR, ...) are the wide ones
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef CreateDialog
#undef CreateFont
#undef TextOut
