/*
 * Hands out a parsed value as a C++ type after checking its kind. A mismatch throws through
 * Fail(), which puts source, line and property before the reason. AsBoolean() and AsOneOf() go
 * through AsIdentifier(), so they accept bare names but not quoted ones.
 */
#include "vcl/layout_value.h"

#include "vcl/exceptions.h"

void LayoutValue::Fail(const std::string& what) const {
    throw EParserError(AnsiString(source + " line " + std::to_string(line) + ": " + property + ": " + what));
}

int LayoutValue::AsInteger() const { return AsInteger(-1'000'000, 1'000'000); }

int LayoutValue::AsInteger(int min, int max) const {
    if (kind != Kind::Integer) Fail("expected a number");
    // Compared as long long, so the cast to int below cannot change the value.
    if (integer < min || integer > max)
        Fail("value " + std::to_string(integer) + " is outside " + std::to_string(min) + ".." +
             std::to_string(max));
    return static_cast<int>(integer);
}

// True is index 1 in the list; the comparison is case-sensitive, so `true` is an error.
bool LayoutValue::AsBoolean() const { return AsOneOf({"False", "True"}) == 1; }

const AnsiString& LayoutValue::AsString() const {
    if (kind != Kind::String) Fail("expected a quoted text");
    return string;
}

const std::string& LayoutValue::AsIdentifier() const {
    if (kind != Kind::Identifier) Fail("expected a name");
    return identifier;
}

int LayoutValue::AsOneOf(std::initializer_list<const char*> names) const {
    const std::string& id = AsIdentifier();
    int index = 0;
    for (const char* name : names) {
        if (id == name) return index;
        ++index;
    }
    Fail("unknown value '" + id + "'");
}

const TNotifyEvent& LayoutValue::AsEvent() const {
    if (kind != Kind::Event) Fail("expected the name of a handler");
    return event;
}
