// Everything a program built on this class library uses.
#pragma once

#include "vcl/application.h"
#include "vcl/classes.h"
#include "vcl/exceptions.h"
#include "vcl/graphics.h"
#include "vcl/image.h"
#include "vcl/label.h"
#include "vcl/show_message.h"
#include "vcl/sysutils.h"
#include "vcl/timer.h"
