/*
 * Checks conversion between UTF-8 and UTF-16. Well-formed text must round trip exactly in both
 * directions. On ill-formed input, the strict Utf8ToUtf16 and Utf16ToUtf8 return an empty
 * optional, while the lenient ToUtf16 and ToUtf8 put U+FFFD in place of the bad part.
 */
#include <gtest/gtest.h>

#include "platform/utf.h"

namespace {

// Holds the same text in both encodings, with a name used as the failure trace.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf, WellFormedTextRoundTrips) {
    const Utf8Case cases[] = {
        {"empty", "", u""},
        {"ascii", "report.txt", u"report.txt"},
        {"two-byte", "caf\xC3\xA9", u"caf\u00E9"},
        {"japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", u"\u65E5\u672C\u8A9E"},
        {"non-bmp", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"last scalar", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    // Each case runs both directions, so a converter that works only one way fails here. ASSERT
    // ends the case before an empty optional would be dereferenced.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto wide = Platform::Utf8ToUtf16(c.utf8);
        ASSERT_TRUE(wide.has_value());
        EXPECT_EQ(*wide, c.utf16);
        auto narrow = Platform::Utf16ToUtf8(c.utf16);
        ASSERT_TRUE(narrow.has_value());
        EXPECT_EQ(*narrow, c.utf8);
    }
}

TEST(Utf, IllFormedUtf8IsRefused) {
    const std::string cases[] = {
        "\x80",              // lone continuation byte
        "\xC3",              // truncated two-byte sequence
        "\xE6\x97",          // truncated three-byte sequence
        "\xC0\xAF",          // overlong slash
        "\xED\xA0\x80",      // encoded surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xFF",              // invalid lead byte
        "a\xE6\x97" "b",     // continuation missing in the middle
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Platform::Utf8ToUtf16(c).has_value()) << testing::PrintToString(c);
    }
    // The lenient form replaces only the bad byte 0xFF and keeps the text on both sides of it.
    EXPECT_EQ(Platform::ToUtf16("a\xFF" "b"), u"a\uFFFDb");
}

TEST(Utf, UnpairedSurrogatesAreRefused) {
    const std::u16string cases[] = {
        std::u16string(1, char16_t(0xD800)),
        std::u16string(1, char16_t(0xDC00)),
        std::u16string{char16_t(0xD83D), u'x'},
        std::u16string{char16_t(0xDE00), char16_t(0xD83D)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Platform::Utf16ToUtf8(c).has_value());
    }
    // A lone high surrogate at the end comes out as the three UTF-8 bytes of U+FFFD, after the
    // 'a'.
    EXPECT_EQ(Platform::ToUtf8(std::u16string{u'a', char16_t(0xD800)}), "a\xEF\xBF\xBD");
}

}  // namespace
