// printf-style formatting, string-id formats, time formatting and replace-all.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <string>

#include "res/string_ids.h"
#include "settings/text_format.h"

namespace {

// Each case runs one format through FormatW; the later cases fix what happens when directives and
// arguments disagree, e.g. "%q %d" with 1 and 2 prints %q as written, lets it use up the 1, and so
// gives 2 to %d.
TEST(FormatW, FollowsPrintfDirectives) {
    struct Case {
        std::u16string format;
        std::initializer_list<FormatArgumentW> arguments;
        std::u16string expected;
    };
    // Backslashes and non-ASCII characters in this path check that %s copies its argument
    // unchanged, also inside the Japanese question.
    const std::u16string path = u"C:\\日本\\a.lock";
    const Case cases[] = {
        {u"no directives", {}, u"no directives"},
        {u"%d|%i|%5d|%-5d|%05d|%+d", {42, -7, 42, 42, 42, 42}, u"42|-7|   42|42   |00042|+42"},
        {u"%u %x %X %o %#x", {4000000000u, 255, 255, 8, 255}, u"4000000000 ff FF 10 0xff"},
        {u"%lld %I64d %ld %hd %zu", {int64_t{-9000000000}, int64_t{9000000000}, 1L, short{2}, size_t{3}},
         u"-9000000000 9000000000 1 2 3"},
        {u"%.1f|%8.3f|%e|%g", {1.25, 3.14159, 1500.0, 0.5}, u"1.2|   3.142|1.500000e+03|0.5"},
        {u"%.1fKB", {2048 * (1.0 / 1024)}, u"2.0KB"},
        {u"%s|%5s|%-5s|%.2s", {path, u"ab", u"ab", u"abcdef"}, path + u"|   ab|ab   |ab"},
        {u"%c%c", {u'日', 'x'}, u"日x"},
        {u"100%% sure", {}, u"100% sure"},
        {u"'%s'は既に存在します。\n上書きしますか？", {path}, u"'" + path + u"'は既に存在します。\n上書きしますか？"},
        // Wrong calls show the directive instead of misbehaving; each directive takes its argument.
        {u"%d and %s", {u"text", 5}, u"%d and %s"},
        {u"%s then %d", {u"a"}, u"a then %d"},
        {u"%s %s", {u"only"}, u"only %s"},
        {u"%q %d", {1, 2}, u"%q 2"},
        {u"ends with %", {}, u"ends with %"},
        {u"%.1f from an integer", {3}, u"3.0 from an integer"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatW(c.format, c.arguments), c.expected) << std::string(c.format.begin(), c.format.end());
}

TEST(FormatA, FormatsAnsiTextTheSameWay) {
    // 12.25 under %.1f gives 12.2, the same tie rounding the wide cases expect for 1.25, and %%
    // gives one percent sign.
    EXPECT_EQ(FormatA("%s=%d (%.1f%%)", {"key", 7, 12.25}), "key=7 (12.2%)");
    EXPECT_EQ(FormatA("\x93\xfa%s", {"\x96\x7b"}), "\x93\xfa\x96\x7b");  // code-page bytes pass untouched
}

TEST(FormatW, FormatsStringTableTexts) {
    EXPECT_EQ(FormatW(StringId::kSizeBytes, {1023}), u"1023バイト");
    // The size texts take values already divided: 1536 / 1024 gives 1.5.
    EXPECT_EQ(FormatW(StringId::kSizeKilobytes, {1536 * (1.0 / 1024)}), u"1.5KB");
    // Five mebibytes shifted down by 10 bits is 5120, and 5120 / 1024 gives 5.0.
    EXPECT_EQ(FormatW(StringId::kSizeMegabytes, {(int64_t{5} << 20 >> 10) * (1.0 / 1024)}), u"5.0MB");
    // 3.25 is exact in binary, so %.1f meets a true tie and the expectation takes it down to 3.2.
    EXPECT_EQ(FormatW(StringId::kSizeGigabytes, {3.25}), u"3.2GB");
    EXPECT_EQ(FormatW(StringId::kOverwriteQuestion, {u"D:\\x.txt"}), u"既に\u2019D:\\x.txt\u2019ファイルが存在します。");
}

// The last two decimal digits, zero-padded: 7 gives "07" and 2023 gives "23", which is how the %y
// year is checked below.
std::u16string TwoDigits(int value) {
    return {char16_t(u'0' + value / 10 % 10), char16_t(u'0' + value % 10)};
}

// Widening each char is enough because std::to_string of an int yields only digits and a minus
// sign.
std::u16string Number(int value) {
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// The expected text comes from std::localtime of the same moment, so the test holds in any time
// zone.
TEST(FormatTimeW, FormatsLocalTime) {
    // A few moments far apart; the expectation is built from the C library's own calendar.
    for (int64_t moment : {int64_t{0}, int64_t{951782400}, int64_t{1700000000}, int64_t{4102444799}}) {
        std::time_t t = static_cast<std::time_t>(moment);
        const std::tm local = *std::localtime(&t);
        const std::u16string expected = u"更新日時: " + Number(local.tm_year + 1900) + u"年" + TwoDigits(local.tm_mon + 1) +
                                        u"月" + TwoDigits(local.tm_mday) + u"日、" + TwoDigits(local.tm_hour) + u":" +
                                        TwoDigits(local.tm_min) + u":" + TwoDigits(local.tm_sec);
        EXPECT_EQ(FormatTimeW(StringId::kModifiedTimeFormat, moment), expected) << moment;
        // %% becomes %, %y the two-digit year, while the unknown %q and the lone trailing % stay
        // as written.
        EXPECT_EQ(FormatTimeW(u"%% %y %q %", moment), u"% " + TwoDigits(local.tm_year % 100) + u" %q %");
    }
}

TEST(FormatTimeW, TimeWithoutLocalFormGivesEmptyText) {
    EXPECT_EQ(FormatTimeW(StringId::kModifiedTimeFormat, std::numeric_limits<int64_t>::max()), u"");
}

// Matches are taken left to right, never overlapping, and inserted text is not searched again:
// "aaa" with a→aa gives six a's, "aaaa" with aa→b gives "bb", and an empty search leaves the text
// as it is.
TEST(ReplaceAll, ReplacesEveryOccurrenceOnce) {
    struct Case {
        std::u16string text, search, replacement, expected;
    } const cases[] = {
        {u"pa\"ss\"", u"\"", u"\"\"", u"pa\"\"ss\"\""},  // doubling quotes must not rescan
        {u"aaa", u"a", u"aa", u"aaaaaa"},
        {u"aaaa", u"aa", u"b", u"bb"},
        {u"日本語日本", u"日本", u"x", u"x語x"},
        {u"abc", u"", u"x", u"abc"},
        {u"abc", u"d", u"x", u"abc"},
        {u"", u"a", u"x", u""},
        {u"abcabc", u"abc", u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected);
    EXPECT_EQ(ReplaceAll(std::string_view("a=b=c"), "=", "=="), "a==b==c");
}

}  // namespace
