// Forms and the application object.
#pragma once

#include "vcl/application.h"
#include "vcl/form.h"
