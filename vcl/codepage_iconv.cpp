// Code page 932 <-> UTF-8 through iconv.
#include <iconv.h>

#include <cerrno>
#include <memory>

#include "vcl/ansi_string.h"
#include "vcl/exceptions.h"

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

Converter Open(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw EConvertError(AnsiString("Code page 932 is not available"));
    return Converter(cd);
}

// Length of the UTF-8 sequence at s[pos], or 0 when it is malformed.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t pos) {
    const auto b = static_cast<unsigned char>(s[pos]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || pos + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[pos + i]) & 0xC0) != 0x80) return 0;
    return n;
}

// Converts one piece; false when the converter refuses it.
bool ConvertPiece(iconv_t cd, std::string_view in, std::string& out) {
    char buffer[16];
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
    out.append(buffer, dst);
    return true;
}

}  // namespace

AnsiString AnsiString::FromUtf8(std::string_view utf8) {
    Converter cd = Open("CP932", "UTF-8");
    std::string out;
    out.reserve(utf8.size());
    // One character at a time, so that a character the code page lacks becomes '?' on its own.
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t n = Utf8SequenceLength(utf8, pos);
        if (n == 0) throw EConvertError(AnsiString("Text is not valid UTF-8"));
        if (!ConvertPiece(cd.get(), utf8.substr(pos, n), out)) {
            if (n == 1) throw EConvertError(AnsiString("Text is not valid UTF-8"));
            out += '?';
        }
        pos += n;
    }
    return AnsiString(std::move(out));
}

std::string AnsiString::ToUtf8() const {
    Converter cd = Open("UTF-8", "CP932");
    std::string out;
    out.reserve(bytes_.size() * 3 / 2);
    for (std::size_t pos = 0; pos < bytes_.size();) {
        std::size_t n = mbcs::CharLength(bytes_, pos);
        if (!ConvertPiece(cd.get(), std::string_view(bytes_).substr(pos, n), out)) out += '?';
        pos += n;
    }
    return out;
}
