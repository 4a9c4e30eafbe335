// UTF-16 to and from the OEM code page (932 on every system the tests run on).
#include <gtest/gtest.h>

#include "settings/code_page.h"

namespace {

TEST(CodePage, ConvertsTextThatHasAnExactForm) {
    struct Case {
        std::u16string wide;
        std::string oem;
    } const cases[] = {
        {u"", ""},
        {u"abc 123\\", "abc 123\\"},
        {u"日本語", "\x93\xfa\x96\x7b\x8c\xea"},
        {u"ｱ", "\xb1"},                   // half-width katakana: one byte
        {u"①", "\x87\x40"},              // NEC row 13
        {u"～", "\x81\x60"},              // FULLWIDTH TILDE is the code page's own 0x8160
        {u"C:\\日本\\a.txt", "C:\\\x93\xfa\x96\x7b\\a.txt"},
    };
    for (const auto& c : cases) {
        const auto oem = CodePage::Utf16ToOem(c.wide);
        ASSERT_TRUE(oem.has_value()) << c.oem;
        EXPECT_EQ(*oem, c.oem);
        const auto wide = CodePage::OemToUtf16(c.oem);
        ASSERT_TRUE(wide.has_value()) << c.oem;
        EXPECT_EQ(*wide, c.wide);
    }
}

TEST(CodePage, RefusesCharactersWithoutAnExactForm) {
    const std::u16string refused[] = {
        u"\U0001F600",       // outside the code page (and the BMP)
        u"caf\u00e9",         // é would be approximated by e
        u"\u00a5100",         // ¥ would be approximated by a backslash
        u"\u301c",            // WAVE DASH shares 0x8160 with FULLWIDTH TILDE and does not come back
        u"a\xd800",           // unpaired surrogate
        u"日本語\u0915",      // Devanagari after convertible text
    };
    for (const auto& text : refused) EXPECT_FALSE(CodePage::Utf16ToOem(text).has_value());
}

TEST(CodePage, RefusesInvalidCodePageBytes) {
    const std::string refused[] = {
        "\x93",          // lead byte without its trail byte
        "abc\x82",       // cut at the end of a longer text
    };
    for (const auto& bytes : refused) EXPECT_FALSE(CodePage::OemToUtf16(bytes).has_value());
}

}  // namespace
