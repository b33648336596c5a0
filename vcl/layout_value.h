// One property value read from a layout text, with typed accessors that raise EParserError
// naming the line when the value is not of the kind the property wants.
#pragma once

#include <string>
#include <vector>

#include "vcl/ansi_string.h"
#include "vcl/classes.h"

class LayoutValue {
public:
    enum class Kind { Integer, String, Identifier, Set, Event };

    Kind kind = Kind::Integer;
    std::string source;  // where it was read, for messages
    int line = 0;
    std::string property;
    long long integer = 0;
    AnsiString string;             // code page 932
    std::string identifier;        // also the handler's name for Kind::Event
    std::vector<std::string> set;  // identifiers inside [ ]
    TNotifyEvent event;

    int AsInteger() const;
    int AsInteger(int min, int max) const;
    bool AsBoolean() const;
    const AnsiString& AsString() const;
    const std::string& AsIdentifier() const;
    // One of the given identifiers; returns its index.
    int AsOneOf(std::initializer_list<const char*> names) const;
    const TNotifyEvent& AsEvent() const;

    [[noreturn]] void Fail(const std::string& what) const;
};
