#include "vcl/exceptions.h"

#include "vcl/module.h"

// Not inlined, so that the return address lies in the code that raised the error.
[[gnu::noinline]] Exception::Exception(AnsiString message)
    : message_(std::move(message)), address_(ModuleOffset(__builtin_return_address(0))) {}
