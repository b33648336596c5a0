// Everything a program built on this class library uses.
#pragma once

#include "vcl/classes.h"
#include "vcl/dialogs.h"
#include "vcl/exceptions.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/image.h"
#include "vcl/label.h"
#include "vcl/sysutils.h"
#include "vcl/timer.h"
