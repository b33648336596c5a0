// The X headers every file of this backend uses, after the seam's: Xlib defines macros such
// as None that would clash with the seam's names if they came first.
#pragma once

#include "vcl/ws/window_system.h"

#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
