// Code page 932 conversions and the character-wise text and path rules.
#include <gtest/gtest.h>

#include "legacy/ansi_code_page.h"
#include "legacy/ansi_path.h"
#include "legacy/ansi_text.h"
#include "legacy_fixture.h"
#include "platform/code_page.h"

namespace {

using namespace SLTDLibV1;
using LegacyTest::AnsiSeparator;

// Each case is checked both ways: FromWide must give the exact bytes and the platform's ANSI
// decoding must give the same UTF-16 back, so a mapping right in only one direction fails.
TEST(AnsiCodePage, ConvertsBothWaysExactly) {
    const struct {
        std::u16string wide;
        std::string ansi;
    } cases[] = {
        {u"plain.txt", "plain.txt"},
        {u"\u8868", "\x95\x5C"},                      // 表: second byte 0x5C
        {u"\u30BD", "\x83\x5C"},                      // ソ: second byte 0x5C
        {u"\u6697\u53F7\u5316.lock", "\x88\xC3\x8D\x86\x89\xBB.lock"},
        {u"\uFF71\uFF72", "\xB1\xB2"},                // half-width katakana: single bytes
        {u"\\", "\\"},
        {u"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiCodePage::FromWide(c.wide), c.ansi);
        // The reverse direction uses the platform routine, not AnsiCodePage, so the two directions
        // are checked by separate code.
        const auto back = Platform::CodePageToUtf16(Platform::CodePage::kAnsi, c.ansi);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.wide);
    }
}

// Only the forward direction is checked, because a '?' cannot decode back to the character it
// replaced.
TEST(AnsiCodePage, CharactersWithoutAnExactFormBecomeQuestionMarks) {
    const struct {
        std::u16string wide;
        std::string ansi;
    } cases[] = {
        {u"caf\u00E9.txt", "caf?.txt"},        // accented Latin letter
        {u"\u0416\u8868", "\x84\x47\x95\x5C"},  // Cyrillic is in 932; 表 too
        {u"a\u0915b", "a?b"},                  // Devanagari
        {u"\U0001F600", "??"},                 // outside the BMP: a mark for each UTF-16 unit
        {u"x\xD800y", "x?y"},                  // an unpaired surrogate
        {u"\u301C", "?"},                      // WAVE DASH: 932 only has a look-alike
    };
    for (const auto& c : cases) EXPECT_EQ(AnsiCodePage::FromWide(c.wide), c.ansi);
}

TEST(AnsiText, StepsCharacterWise) {
    // Byte offsets: 'a' at 0, 表 at 1 and 2, '?' at 3, ソ at 4 and 5.
    const std::string text = "a\x95\x5C?\x83\x5C";  // a 表 ? ソ
    EXPECT_EQ(AnsiCharLength(text, 0), 1u);
    EXPECT_EQ(AnsiCharLength(text, 1), 2u);
    EXPECT_EQ(AnsiCharLength(text, 3), 1u);
    // The 0x5C bytes sit at offsets 2 and 5, both inside double-byte characters, so a
    // character-wise search finds no backslash.
    EXPECT_EQ(FindAnsiChar(text, '\\'), std::string::npos);  // both 0x5C bytes are second bytes
    EXPECT_EQ(FindAnsiChar(text, '?'), 3u);
    // ソ starts at 4; a byte-wise step back from the end would give 5.
    EXPECT_EQ(LastAnsiCharOffset(text), 4u);
    EXPECT_EQ(AnsiCharLength("\x95", 0), 1u);  // a lead byte at the end stands alone
}

// A '?' character marks a lost character; an empty string has none.
TEST(AnsiText, FindsLostCharacters) {
    EXPECT_FALSE(HasLostCharacter("\x95\x5C\x83\x5C.txt"));
    EXPECT_TRUE(HasLostCharacter("caf?.txt"));
    EXPECT_TRUE(HasLostCharacter("\x95\x5C?"));
    EXPECT_FALSE(HasLostCharacter(""));
}

// The second text ends in a lone lead byte, which still has to come back unchanged.
TEST(AnsiText, CharacterCodesGiveBackTheBytes) {
    for (const std::string& text : {std::string("A -p\"x\" \"\x95\x5C\""), std::string("\x83\x5C\x83"), std::string()}) {
        const std::u16string codes = ToAnsiCharCodes(text);
        EXPECT_EQ(FromAnsiCharCodes(codes), text);
        for (char16_t code : codes) {
            // A code above 0xFF stands for a double-byte character and must be at least 0x8100.
            if (code > 0xFF) {
                EXPECT_GE(code, 0x8100);
            }
        }
    }
    // The quote after 表's 0x5C second byte stays its own character, giving two codes.
    EXPECT_EQ(ToAnsiCharCodes("\x95\x5C\"").size(), 2u);
}

// The extension starts at the last dot of the final component only ("dir.x" has none), a leading
// dot makes the whole name an extension, and a 0x5C second byte never ends the folder part.
TEST(AnsiPath, SplitsCharacterWise) {
    const std::string s = AnsiSeparator();
    const struct {
        std::string path;
        std::string folder, baseName, extension;
    } cases[] = {
        {"dir" + s + "\x95\x5C.txt", "dir" + s, "\x95\x5C", ".txt"},
        {"dir" + s + "\x95\x5C", "dir" + s, "\x95\x5C", ""},
        {"\x83\x5C" + s + "a.b.c", "\x83\x5C" + s, "a.b", ".c"},
        {"\x83\x5C" + s + "\x95\x5C" + s + "x", "\x83\x5C" + s + "\x95\x5C" + s, "x", ""},
        {"dir.x" + s + "file", "dir.x" + s, "file", ""},
        {".hidden", "", "", ".hidden"},
        {"name", "", "name", ""},
        {"dir" + s, "dir" + s, "", ""},
    };
    for (const auto& c : cases) {
        const SplitPathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.drive, "") << c.path;
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.baseName, c.baseName) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
        // Splitting loses and adds nothing: the parts join back to the input.
        EXPECT_EQ(parts.drive + parts.folder + parts.baseName + parts.extension, c.path);
        EXPECT_EQ(FinalComponent(c.path), c.baseName + c.extension);
    }
}

TEST(AnsiPath, TrailingSeparatorsAndJoinsAreCharacterWise) {
    const std::string s = AnsiSeparator();
    const struct {
        std::string path;
        bool endsWithSeparator;
        std::string stripped;
    } cases[] = {
        {"dir" + s, true, "dir"},
        {"dir" + s + s, true, "dir" + s},
        {"\x95\x5C", false, "\x95\x5C"},  // 表 ends in 0x5C but is no separator
        {"a" + s + "\x83\x5C", false, "a" + s + "\x83\x5C"},
        {"\x83\x5C" + s, true, "\x83\x5C"},
        {s, true, s},
        {"", false, ""},
    };
    // 表 ends in byte 0x5C but is no separator; stripping removes one separator only and leaves a
    // path that is just a separator as it is.
    for (const auto& c : cases) {
        EXPECT_EQ(EndsWithAnsiSeparator(c.path), c.endsWithSeparator) << c.path;
        EXPECT_EQ(StripTrailingSeparator(c.path), c.stripped) << c.path;
    }
    // A separator is added after 表, whose 0x5C is not one, but none after "d" + s, which already
    // ends in one.
    EXPECT_EQ(JoinAnsiPath("\x95\x5C", "x"), "\x95\x5C" + s + "x");
    EXPECT_EQ(JoinAnsiPath("d" + s, "\x83\x5C"), "d" + s + "\x83\x5C");
}

}  // namespace
