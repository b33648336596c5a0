/*
 * Parses a layout text by recursive descent with one token of lookahead, and builds the components
 * as it goes. Advance() turns characters into the current token, ReadObject() names the form or
 * creates a component and works through its body, and ReadProperty() passes each value to the
 * component's SetProperty(). Published fields are bound when a component of their name is created,
 * handlers when an event property is read. The form's Loaded() runs only after the whole text has
 * been accepted.
 */
#include "vcl/layout_reader.h"

#include <cctype>
#include <functional>
#include <map>

#include "vcl/controls.h"
#include "vcl/exceptions.h"
#include "vcl/form.h"
#include "vcl/image.h"
#include "vcl/label.h"
#include "vcl/layout_value.h"
#include "vcl/timer.h"
#include "vcl/utf8.h"

namespace {

// The classes a layout may create.
const std::map<std::string, std::function<TComponent*(TComponent*)>, std::less<>> kClasses = {
    {"TImage", [](TComponent* owner) { return new TImage(owner); }},
    {"TLabel", [](TComponent* owner) { return new TLabel(owner); }},
    {"TTimer", [](TComponent* owner) { return new TTimer(owner); }},
};

constexpr int kMaxDepth = 8;

// One unit of the text. `kind` decides which member counts: `integer` for numbers, `text` for the
// others, and neither at the end.
struct Token {
    enum class Kind { End, Name, Integer, String, Symbol } kind = Kind::End;
    std::string text;  // a name, a symbol, or a string's UTF-8 contents
    long long integer = 0;
    int line = 1;
};

// Makes a single pass over one text. `token_` is the next token not yet used: whoever accepts it
// calls Advance(), so each parsing method leaves the first token behind its own part. The form and
// the text are referenced, not copied, and must outlive the Reader.
class Reader {
public:
    Reader(TForm& form, std::string_view text, std::string sourceName)
        : form_(form), text_(text), source_(std::move(sourceName)), published_(form.Publish()) {}

    void Read() {
        // Checked up front so that ReadString() can copy bytes one at a time and still end up with
        // valid UTF-8.
        CheckUtf8();
        Advance();
        ReadObject(nullptr, 0);
        if (token_.kind != Token::Kind::End) Fail("unexpected text after the last 'end'");
        // The layout may lack an object the form has a published field for. The error is placed at
        // the last `end` read, which is the form's.
        for (const PublishedField& field : published_.fields)
            if (form_.FindComponent(AnsiString(field.name)) == nullptr)
                Fail(lastEndLine_, "component " + field.name + " is missing");
        form_.Loaded();
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { Fail(token_.line, what); }
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw EParserError(AnsiString(source_ + " line " + std::to_string(line) + ": " + what));
    }

    void CheckUtf8() const {
        int line = 1;
        for (std::size_t i = 0; i < text_.size();) {
            const std::size_t n = utf8::SequenceLength(text_, i);
            // A length of 0 marks an invalid sequence; going on with it would also keep the loop
            // from advancing.
            if (n == 0) Fail(line, "the text is not UTF-8");
            if (text_[i] == '\n') ++line;
            i += n;
        }
    }

    // --- tokens

    void Advance() {
        // The cast is needed because isspace() and its relatives are undefined for negative
        // values, which bytes above 0x7F become where char is signed.
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            if (text_[pos_] == '\n') ++line_;
            ++pos_;
        }
        // A fresh token has kind End, so returning at the end of the text needs no further work.
        // The line is taken after the white space, where the token really starts.
        token_ = Token{};
        token_.line = line_;
        if (pos_ >= text_.size()) return;
        const char c = text_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = pos_;
            // Dots belong to names, so Font.Height arrives as one token.
            while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                           text_[pos_] == '_' || text_[pos_] == '.'))
                ++pos_;
            token_.kind = Token::Kind::Name;
            token_.text = text_.substr(start, pos_ - start);
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+') {
            ReadInteger();
        } else if (c == '\'') {
            ReadString();
        } else if (c == '=' || c == ':' || c == '[' || c == ']' || c == ',') {
            token_.kind = Token::Kind::Symbol;
            token_.text = std::string(1, c);
            ++pos_;
        } else {
            Fail(std::string("unexpected character '") + c + "'");
        }
    }

    void ReadInteger() {
        const bool negative = text_[pos_] == '-';
        if (text_[pos_] == '-' || text_[pos_] == '+') ++pos_;
        if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_])))
            Fail("expected a number");
        long long value = 0;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            value = value * 10 + (text_[pos_++] - '0');
            // Tested after each digit, so the value cannot overflow long long however many digits
            // follow. The limit applies before the sign, giving -2147483647 to 2147483647.
            if (value > 0x7FFFFFFF) Fail("number too large");
        }
        token_.kind = Token::Kind::Integer;
        token_.integer = negative ? -value : value;
    }

    // 'text', with '' standing for one quote; it ends on the same line.
    void ReadString() {
        ++pos_;
        token_.kind = Token::Kind::String;
        for (;;) {
            if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') Fail("unterminated text");
            if (text_[pos_] == '\'') {
                // 'a''b' gives a'b: a doubled quote adds one and reading goes on, a single one
                // ends the text.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                    token_.text += '\'';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return;
            }
            token_.text += text_[pos_++];
        }
    }

    bool IsName(const char* name) const { return token_.kind == Token::Kind::Name && token_.text == name; }
    bool IsSymbol(char c) const { return token_.kind == Token::Kind::Symbol && token_.text[0] == c; }

    std::string ExpectName(const char* what) {
        if (token_.kind != Token::Kind::Name) Fail(std::string("expected ") + what);
        // Copied out first, because Advance() replaces token_.
        std::string name = token_.text;
        Advance();
        return name;
    }

    void ExpectSymbol(char c) {
        if (!IsSymbol(c)) Fail(std::string("expected '") + c + "'");
        Advance();
    }

    // --- objects and properties

    // `parent` is null for the form itself.
    void ReadObject(TComponent* parent, int depth) {
        if (depth > kMaxDepth) Fail("objects nested too deeply");
        if (!IsName("object")) Fail("expected 'object'");
        Advance();
        // Kept because the tokens move on before StartForm() or Create() can report a bad name or
        // class.
        const int line = token_.line;
        const std::string name = ExpectName("a component name");
        ExpectSymbol(':');
        const std::string className = ExpectName("a class name");
        TComponent* component =
            parent == nullptr ? StartForm(line, name, className) : Create(line, name, className, parent);
        for (;;) {
            // Tested before the property case so that an unclosed object is reported by its name.
            if (token_.kind == Token::Kind::End) Fail("missing 'end' of " + name);
            if (IsName("end")) {
                lastEndLine_ = token_.line;
                break;
            }
            if (IsName("object")) {
                // Create() relies on this check when it casts the parent to TForm.
                if (component != &form_)
                    Fail(std::string(component->ClassName()) + " cannot hold components");
                ReadObject(component, depth + 1);
            } else {
                ReadProperty(*component);
            }
        }
        // Steps over `end`. After the form's own `end` this loads the token that Read() expects to
        // be End.
        Advance();
    }

    TComponent* StartForm(int line, const std::string& name, const std::string& className) {
        if (className != form_.ClassName())
            Fail(line, "expected an object of class " + std::string(form_.ClassName()));
        form_.SetName(AnsiString(name));
        return &form_;
    }

    TComponent* Create(int line, const std::string& name, const std::string& className, TComponent* parent) {
        auto it = kClasses.find(className);
        if (it == kClasses.end()) Fail(line, "unknown class " + className);
        if (form_.FindComponent(AnsiString(name)) != nullptr) Fail(line, "duplicate component name " + name);
        // The form is passed as owner, which is why nothing here deletes the component, even when
        // a later step throws.
        TComponent* component = it->second(&form_);
        component->SetName(AnsiString(name));
        // Components that are not controls have no visual parent to set.
        if (auto* control = dynamic_cast<TControl*>(component))
            control->SetParent(static_cast<TForm*>(parent));
        // A component whose name matches no published field is accepted and simply stays unbound.
        for (const PublishedField& field : published_.fields)
            if (field.name == name && !field.bind(component))
                Fail(line, name + " is not of the class the form expects");
        return component;
    }

    void ReadProperty(TComponent& component) {
        LayoutValue value;
        value.source = source_;
        // Taken before ExpectName() moves on, since ReadValue() compares the value's line with it.
        value.line = token_.line;
        value.property = ExpectName("a property name or 'end'");
        ExpectSymbol('=');
        ReadValue(value);
        // False means the component does not know the name; a value of the wrong kind throws from
        // the LayoutValue accessors instead.
        if (!component.SetProperty(value.property, value))
            Fail(value.line, std::string(component.ClassName()) + " has no property " + value.property);
    }

    // A value starts on its property's line.
    void ReadValue(LayoutValue& value) {
        // Without this, `Caption =` with nothing behind it would take the next line's first word
        // as its value.
        if (token_.line != value.line) Fail(value.line, "expected a value");
        switch (token_.kind) {
            case Token::Kind::Integer:
                value.kind = LayoutValue::Kind::Integer;
                value.integer = token_.integer;
                break;
            case Token::Kind::String:
                value.kind = LayoutValue::Kind::String;
                value.string = AnsiString::FromUtf8(token_.text);
                break;
            case Token::Kind::Name:
                value.kind = LayoutValue::Kind::Identifier;
                value.identifier = token_.text;
                // A bare name given to a property starting with On must be a published handler. A
                // number or quoted text there keeps its kind and is refused by AsEvent().
                if (value.property.starts_with("On")) BindHandler(value);
                break;
            case Token::Kind::Symbol:
                if (!IsSymbol('[')) Fail("expected a value");
                ReadSet(value);
                // ReadSet() has already moved past the closing bracket, so the Advance() below
                // must not run.
                return;
            case Token::Kind::End:
                Fail("expected a value");
        }
        Advance();
    }

    void BindHandler(LayoutValue& value) {
        for (const PublishedMethod& method : published_.methods) {
            if (method.name == value.identifier) {
                value.kind = LayoutValue::Kind::Event;
                value.event = method.handler;
                return;
            }
        }
        Fail("handler " + value.identifier + " not found in " + form_.ClassName());
    }

    void ReadSet(LayoutValue& value) {
        value.kind = LayoutValue::Kind::Set;
        Advance();
        while (!IsSymbol(']')) {
            // A comma is needed before every name but the first. [] never enters the loop, and
            // [A,] fails because a name must follow the comma.
            if (!value.set.empty()) ExpectSymbol(',');
            value.set.push_back(ExpectName("a name or ']'"));
        }
        Advance();
    }

    TForm& form_;
    std::string_view text_;
    std::string source_;
    Published published_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int lastEndLine_ = 1;
    Token token_;
};

}  // namespace

void ReadLayout(TForm& form, std::string_view text, const std::string& sourceName) {
    // The Reader lives only for this statement, so the text need not stay valid after the call.
    Reader(form, text, sourceName).Read();
}
