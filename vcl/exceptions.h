// Errors are C++ exceptions. Each kind carries its message (code page 932), its kind's name and
// the address in the executable where it was raised, which the start-up report shows.
#pragma once

#include <cstdint>
#include <exception>

#include "vcl/ansi_string.h"

class Exception : public std::exception {
public:
    explicit Exception(AnsiString message);

    const AnsiString& Message() const { return message_; }
    virtual const char* ClassName() const { return "Exception"; }
    // Offset of the raising code from the start of the executable's image.
    std::uintptr_t Address() const { return address_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    AnsiString message_;
    std::uintptr_t address_;
};

#define VCL_EXCEPTION_KIND(Name, Base)                           \
    class Name : public Base {                                   \
    public:                                                      \
        using Base::Base;                                        \
        const char* ClassName() const override { return #Name; } \
    }

// Text that is not a number where one is expected.
VCL_EXCEPTION_KIND(EConvertError, Exception);
// The window system has run out of something the program needs, such as a timer.
VCL_EXCEPTION_KIND(EOutOfResources, Exception);
// The clipboard could not be opened.
VCL_EXCEPTION_KIND(EClipboardException, Exception);
// A layout text that cannot be read; the message names the line.
VCL_EXCEPTION_KIND(EParserError, Exception);
// A picture or icon that cannot be decoded.
VCL_EXCEPTION_KIND(EInvalidGraphic, Exception);
// A resource the executable should carry is missing.
VCL_EXCEPTION_KIND(EResNotFound, Exception);

#undef VCL_EXCEPTION_KIND
