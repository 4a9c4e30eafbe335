// UTF-16 to and from the ANSI and OEM code pages (both 932 on every system the tests run on).
#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace {

using Platform::CodePage;
constexpr CodePage kBothCodePages[] = {CodePage::kAnsi, CodePage::kOem};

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
    for (const CodePage codePage : kBothCodePages) {
        for (const auto& c : cases) {
            SCOPED_TRACE(static_cast<int>(codePage));
            const auto oem = Platform::Utf16ToCodePage(codePage, c.wide);
            ASSERT_TRUE(oem.has_value()) << c.oem;
            EXPECT_EQ(*oem, c.oem);
            const auto wide = Platform::CodePageToUtf16(codePage, c.oem);
            ASSERT_TRUE(wide.has_value()) << c.oem;
            EXPECT_EQ(*wide, c.wide);
        }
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
    for (const CodePage codePage : kBothCodePages) {
        for (const auto& text : refused) EXPECT_FALSE(Platform::Utf16ToCodePage(codePage, text).has_value());
    }
}

TEST(CodePage, RefusesInvalidCodePageBytes) {
    const std::string refused[] = {
        "\x93",          // lead byte without its trail byte
        "abc\x82",       // cut at the end of a longer text
        "abc\x81",       // the first lead byte, with nothing after it
    };
    for (const CodePage codePage : kBothCodePages) {
        for (const auto& bytes : refused) EXPECT_FALSE(Platform::CodePageToUtf16(codePage, bytes).has_value());
    }
}

TEST(CodePage, KnowsTheLeadBytes) {
    const struct {
        uint8_t byte;
        bool lead;
    } cases[] = {{0x41, false}, {0x5C, false}, {0x80, false}, {0x81, true}, {0x95, true}, {0x9F, true},
                 {0xA0, false}, {0xB1, false}, {0xDF, false}, {0xE0, true}, {0xFC, true}, {0xFD, false}};
    for (const auto& c : cases) EXPECT_EQ(Platform::IsAnsiLeadByte(c.byte), c.lead) << int(c.byte);
}

}  // namespace
