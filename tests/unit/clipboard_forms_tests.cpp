// The forms both Linux backends give the clipboard's text in.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "vcl/ws/linux/clipboard_forms.h"

namespace {

std::map<std::string, std::string> FormsOf(const std::string& utf8) {
    std::map<std::string, std::string> forms;
    for (const linux_ws::ClipboardForm& form : linux_ws::ClipboardForms(utf8)) forms[form.name] = form.bytes;
    return forms;
}

TEST(ClipboardForms, Utf8AlwaysStringOnlyWhereLatin1HoldsTheText) {
    struct Case {
        const char* utf8;
        std::optional<std::string> string;  // the STRING form, if any
    };
    const Case cases[] = {
        {"OK\r\nkiken\r\n", "OK\nkiken\n"},          // line ends as newlines
        {"caf\xC3\xA9 \xC2\xA0!", "caf\xE9 \xA0!"},  // two-byte UTF-8 up to U+00FF
        {"\xE2\x82\xAC", std::nullopt},              // the euro sign: not Latin-1
        {"\xE6\xAE\x8B\xE5\xBF\xB5", std::nullopt},  // Japanese
        {"a\rb", "a\rb"},                            // a lone CR is kept
    };
    for (const Case& c : cases) {
        const auto forms = FormsOf(c.utf8);
        EXPECT_EQ(forms.at("UTF8_STRING"), c.utf8);
        EXPECT_EQ(forms.at("text/plain;charset=utf-8"), c.utf8);
        EXPECT_EQ(forms.contains("STRING"), c.string.has_value()) << c.utf8;
        if (c.string) {
            EXPECT_EQ(forms.at("STRING"), *c.string);
        }
        EXPECT_EQ(forms.size(), c.string ? 3u : 2u) << "no TEXT, no bare text/plain";
    }
}

}  // namespace
