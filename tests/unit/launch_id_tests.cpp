// The launcher's id as both Linux backends take it from the environment: what passes for one,
// and that the variable is gone afterwards whatever it held.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "vcl/ws/linux/launch_id.h"

namespace {

TEST(LaunchId, TakesWhatALauncherMakesAndRefusesWhatItCannotHaveMade) {
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {"host;1702900000;123456;4321_TIME58021344", true},  // as KDE's launchers make them
        {"gnome-shell/kiken/2345-0-host_TIME58021344", true},
        {"7d4f1a2b-0c9e-4e55-a3e1-2b1f1d0c9a11", true},  // a Wayland token
        {"ra\xC3\xAFz \"quoted\" back\\slash", true},    // escaped where it is sent
        {"\xE5\x8D\xB1\xE9\x99\xBA_TIME1", true},        // UTF-8
        {std::string(linux_ws::kLongestLaunchId, 'a'), true},
        {std::string(linux_ws::kLongestLaunchId + 1, 'a'), false},
        {"", false},
        {"\x8A\xEB\x8C\xAF_TIME1", false},  // code page 932, not UTF-8
        {"\xC0\xAF", false},                // an overlong '/'
        {"id\xE5\x8D", false},              // cut short
        {"two\nlines", false},
        {"tab\there", false},
        {"del\x7F", false},
        {"next\xC2\x85line", false},  // C1 controls: NEL
        {"csi\xC2\x9B"
         "2J",
         false},  // and CSI, which a terminal acts on
        {"no\xC2\xA0"
         "break",
         true},  // U+00A0, the first character past them
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        EXPECT_EQ(linux_ws::IsLaunchId(c.text), c.accepted);
    }
}

TEST(LaunchId, IsReadOnceAndLeavesTheEnvironment) {
    constexpr const char* kVariable = "KIKEN_TEST_LAUNCH_ID";
    const struct {
        std::optional<std::string> value;  // nothing: not set
        std::optional<std::string> taken;
    } cases[] = {
        {"kiken_TIME42", "kiken_TIME42"},
        {"bad\xFF", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("(not set)"));
        if (c.value) setenv(kVariable, c.value->c_str(), 1);
        EXPECT_EQ(linux_ws::TakeLaunchId(kVariable), c.taken);
        EXPECT_EQ(std::getenv(kVariable), nullptr);
        EXPECT_EQ(linux_ws::TakeLaunchId(kVariable), std::nullopt);
    }
}

}  // namespace
