// Code page 932 text rules: the title taken from the executable's path, number conversion.
#include <gtest/gtest.h>

#include "simulation.h"
#include "vcl/application.h"
#include "vcl/codepage_iconv.h"
#include "vcl/exceptions.h"
#include "vcl/sysutils.h"

namespace {

TEST(Title, IsTheFileNameUpToItsFirstDotWithTheRestLowerCased) {
    const struct {
        const char* path;  // UTF-8
        const char* title;
    } cases[] = {
        {"C:\\Games\\Scare.Me.EXE", "Scare"},
        {"C:\\ABC.exe", "Abc"},
        {"C:\\x\\kiken.exe", "kiken"},
        {"/usr/local/bin/kiken", "kiken"},
        {"C:\\NoExtension", "Noextension"},
        {"C:\\.hidden.exe", ""},
        // Double-byte characters whose trail byte is '\' (表 = 95 5C, ソ = 83 5C) or a capital
        // letter (ア = 83 41, イ = 83 43, ス = 83 58) are neither path separators nor lower-cased.
        {"C:\\表示.exe", "表示"},
        {"C:\\ソフト.exe", "ソフト"},
        {"C:\\アイス.exe", "アイス"},
        {"C:\\表\\Game.exe", "Game"},
        {"D:\\表\\ソフトABC.exe", "ソフトabc"},
        {"C:\\AアB.exe", "Aアb"},
    };
    for (const auto& c : cases) EXPECT_EQ(TitleFromExecutablePath(Sjis(c.path)).ToUtf8(), c.title) << c.path;
}

TEST(Title, KeepsAtMost255BytesAndNeverSplitsACharacter) {
    const std::string longName(300, 'A');
    EXPECT_EQ(TitleFromExecutablePath(AnsiString("C:\\" + longName + ".exe")).Length(), 255);
    std::string kanji;
    for (int i = 0; i < 200; ++i) kanji += "\x95\x5C";  // 表
    const AnsiString title = TitleFromExecutablePath(AnsiString("C:\\" + kanji + ".exe"));
    EXPECT_EQ(title.Length(), 254);
}

// A path is bytes: parts that are well-formed UTF-8 are read as UTF-8, the others are taken as
// code page 932 bytes, and the title rules then apply to those bytes unchanged.
TEST(FileNames, AreUtf8WhereWellFormedElseCodePage932) {
    const std::string sjisFolder = "\x95\x5C\x8E\xA6";  // 表示, trail byte '\\'
    const std::string sjisName =
        "\x95\x5C\x8E\xA6\x83\x41\x83\x76\x83\x8A"
        "ABC.EXE";  // 表示アプリABC.EXE
    const struct {
        std::string bytes;
        const char* path;  // UTF-8
        const char* title;
    } cases[] = {
        {"/usr/bin/kiken", "/usr/bin/kiken", "kiken"},
        {"/home/\xE8\xA1\xA8\xE7\xA4\xBA/Game.exe", "/home/表示/Game.exe", "Game"},
        {"/tmp/" + sjisFolder + "/kiken", "/tmp/表示/kiken", "kiken"},
        {"/tmp/" + sjisFolder + "/" + sjisName, "/tmp/表示/表示アプリABC.EXE", "表示アプリabc"},
        {"/tmp/" + sjisFolder +
             "/\xE3\x82\xA2"
             "BC.exe",
         "/tmp/表示/アBC.exe", "アbc"},
        // Bytes that are neither: kept, and shown as '?' where no character can be made of them.
        {"/tmp/\xFF\xFE.exe", "/tmp/??.exe", "??"},
    };
    for (const auto& c : cases) {
        const AnsiString path = AnsiString::FromFileName(c.bytes);
        EXPECT_EQ(path.ToUtf8(), c.path) << c.path;
        EXPECT_EQ(TitleFromExecutablePath(path).ToUtf8(), c.title) << c.path;
    }
}

// Lines for the terminal go out in the locale's encoding, whatever it is.
TEST(TerminalText, IsInTheLocalesEncodingWithMissingCharactersReplaced) {
    const AnsiString line = Sjis("kiken: 表示 ok");
    EXPECT_EQ(ToEncoding(line, "UTF-8"), "kiken: 表示 ok");
    EXPECT_EQ(ToEncoding(line, "EUC-JP"), "kiken: \xC9\xBD\xBC\xA8 ok");
    EXPECT_EQ(ToEncoding(line, "ANSI_X3.4-1968"), "kiken: ?? ok");  // the C locale's
    EXPECT_THROW(ToEncoding(line, "NO-SUCH-ENCODING"), EConvertError);
}

TEST(Numbers, StrToIntTakesDecimalTextOnly) {
    const struct {
        const char* text;
        int value;
    } valid[] = {{"30", 30}, {"0", 0}, {"-5", -5}, {"+7", 7}, {"007", 7}, {"2147483647", 2147483647}};
    for (const auto& c : valid) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    for (const char* text :
         {"", " 1", "1 ", "1a", "abc", "+-1", "--1", "+", "-", "2147483648", "0x10", "\x82\x4F"})
        EXPECT_THROW(StrToInt(text), EConvertError) << text;
}

TEST(Numbers, IntToStrWritesNoPaddingOrPlusSign) {
    EXPECT_EQ(IntToStr(29), AnsiString("29"));
    EXPECT_EQ(IntToStr(0), AnsiString("0"));
    EXPECT_EQ(IntToStr(-1), AnsiString("-1"));
    EXPECT_EQ(IntToStr(9), AnsiString("9"));
}

TEST(CodePage, ConvertsBothWaysAndMarksWhatItCannotHold) {
    EXPECT_EQ(Sjis("危険").Bytes(), "\x8A\xEB\x8C\xAF");
    EXPECT_EQ(AnsiString("\x8A\xEB\x8C\xAF").ToUtf8(), "危険");
    EXPECT_EQ(Sjis("a\xF0\x9F\x92\x80"
                   "b")
                  .Bytes(),
              "a?b");  // an emoji has no code page 932 form
    EXPECT_THROW(Sjis("\xFF"), EConvertError);
    for (const char* malformed : {"\xE5\x8D", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"})
        EXPECT_THROW(Sjis(malformed), EConvertError)
            << malformed;  // cut short, overlong, surrogate, too big, stray
}

}  // namespace
