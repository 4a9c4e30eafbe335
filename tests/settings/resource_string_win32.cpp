// Loading from the executable's resources grows past the first buffer of 128 characters.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "settings/resource_string.h"

namespace {

constexpr unsigned kLongStringId = 60000;  // test_strings.rc: "あいうえお" 60 times

TEST(ResourceStringWin32, LongTextLoadsWhole) {
    std::u16string expected;
    for (int i = 0; i < 60; ++i) expected += u"あいうえお";
    ASSERT_EQ(expected.size(), 300u);
    EXPECT_EQ(LoadResourceStringW(kLongStringId), expected);
    // 600 bytes in code page 932: the ANSI load grows as well.
    const std::string ansi = LoadResourceStringA(kLongStringId);
    EXPECT_EQ(ansi.size(), 600u);
    EXPECT_EQ(Platform::CodePageToUtf16(Platform::CodePage::kOem, ansi), expected);
}

TEST(ResourceStringWin32, CodePagesAreTheJapaneseOnes) {
    // The tests of the ANSI forms assume the Japanese code pages the program runs under.
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(GetOEMCP(), 932u);
}

}  // namespace
