// AnsiString: text as bytes in code page 932 (Shift-JIS), the ANSI code page of the Japanese
// system this program is written for. Byte-level rules work on these bytes and treat a
// double-byte character as a whole: its trail byte may be 0x5C ('\') or 'A'..'Z', so it must
// never be split, matched or lower-cased on its own.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* bytes) : bytes_(bytes) {}  // NOLINT: literals are CP932 bytes
    explicit AnsiString(std::string bytes) : bytes_(std::move(bytes)) {}
    explicit AnsiString(std::string_view bytes) : bytes_(bytes) {}

    // Conversion from and to UTF-8. FromUtf8 throws EConvertError on malformed UTF-8 and puts
    // '?' for characters the code page lacks.
    static AnsiString FromUtf8(std::string_view utf8);
    // A path as POSIX systems keep it: bytes in no declared encoding. Each part between '/' is
    // read as UTF-8 when it is well-formed UTF-8, else taken as code page 932 bytes as they
    // stand (a folder unpacked from an archive made on Windows). Never fails.
    static AnsiString FromFileName(std::string_view bytes);
    std::string ToUtf8() const;

    const std::string& Bytes() const { return bytes_; }
    const char* c_str() const { return bytes_.c_str(); }
    int Length() const { return static_cast<int>(bytes_.size()); }
    bool IsEmpty() const { return bytes_.empty(); }

    AnsiString& operator+=(const AnsiString& other) {
        bytes_ += other.bytes_;
        return *this;
    }
    friend AnsiString operator+(AnsiString a, const AnsiString& b) { return a += b; }
    friend bool operator==(const AnsiString&, const AnsiString&) = default;
    friend std::strong_ordering operator<=>(const AnsiString&, const AnsiString&) = default;

private:
    std::string bytes_;
};

namespace mbcs {

// Lead bytes of code page 932: 0x81..0x9F and 0xE0..0xFC.
constexpr bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Byte length of the character starting at pos (1 or 2; 1 for a lead byte cut off at the end).
std::size_t CharLength(std::string_view s, std::size_t pos);

// Start of the last whole character, or npos for an empty string.
std::size_t LastCharStart(std::string_view s);

// Position of the first / last whole single-byte character c, or npos.
std::size_t FindChar(std::string_view s, char c);
std::size_t FindLastChar(std::string_view s, char c);

// Lower-cases single-byte 'A'..'Z' from character index `firstChar` on; double-byte characters
// are left whole.
std::string LowerCaseFrom(std::string_view s, std::size_t firstChar);

}  // namespace mbcs
