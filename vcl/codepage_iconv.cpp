// Code page 932 <-> UTF-8, and to the encodings of other locales, through iconv.
#include "vcl/codepage_iconv.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "vcl/ansi_string.h"
#include "vcl/exceptions.h"
#include "vcl/utf8.h"

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

Converter Open(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw EConvertError(AnsiString("Code page 932 is not available"));
    return Converter(cd);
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
        const std::size_t n = utf8::SequenceLength(utf8, pos);
        if (n == 0) throw EConvertError(AnsiString("Text is not valid UTF-8"));
        if (!ConvertPiece(cd.get(), utf8.substr(pos, n), out)) out += '?';
        pos += n;
    }
    return AnsiString(std::move(out));
}

std::string AnsiString::ToUtf8() const { return ToEncoding(*this, "UTF-8"); }

std::string ToEncoding(const AnsiString& text, const std::string& encoding) {
    Converter cd = Open((encoding + "//TRANSLIT").c_str(), "CP932");
    const std::string& bytes = text.Bytes();
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    // One character at a time, so that one the encoding lacks becomes '?' on its own.
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t n = mbcs::CharLength(bytes, pos);
        if (!ConvertPiece(cd.get(), std::string_view(bytes).substr(pos, n), out)) out += '?';
        pos += n;
    }
    return out;
}
