// The program's name as X11's WM_CLASS and Wayland's app id carry it: UTF-8, whatever the bytes
// of the executable's file name.
#include <gtest/gtest.h>

#include "vcl/ws/linux/program_name.h"

namespace {

TEST(ProgramName, IsUtf8ForANameInCodePage932OrUtf8) {
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"kiken", "kiken"},
        {"\xe5\x8d\xb1\xe9\x99\xba", "危険"},  // UTF-8 already
        {"\x8a\xeb\x8c\xaf", "危険"},          // code page 932, as unpacked from a Windows archive
        {"\x8a\xeb\x8c\xaf-kiken", "危険-kiken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(linux_ws::ProgramNameUtf8(c.bytes), c.utf8);
    }
}

}  // namespace
