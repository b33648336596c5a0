// Code page 932 text rules: the title taken from the executable's path, number conversion.
#include <gtest/gtest.h>

#include "simulation.h"
#include "vcl/application.h"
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
