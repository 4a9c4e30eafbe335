#include <gtest/gtest.h>

#include <string>

#include "engine/entry_name.h"

using SLTDLibV2::IsRestorableEntryName;
using SLTDLibV2::NameRules;

// Each name with whether it may be restored under the POSIX rules and under the Windows rules.
TEST(EntryName, RestorableOnlyWhereTheSystemCanHoldTheNameAsOneItem) {
    struct Case {
        std::u16string name;
        bool posix;
        bool windows;
    };
    const Case cases[] = {
        // Ordinary names.
        {u"report.txt", true, true},
        {u"a", true, true},
        {u"...a", true, true},
        {u".hidden", true, true},
        {u"name with blanks", true, true},
        {u" leading blank", true, true},
        {u"\u65E5\u672C\u8A9E.doc", true, true},
        {u"\U0001F511 key", true, true},  // a surrogate pair
        {u"a\u007Fb", true, true},
        // Names that are not one component anywhere.
        {u"", false, false},
        {u".", false, false},
        {u"..", false, false},
        {u"a/b", false, false},
        {u"/", false, false},
        {std::u16string(u"a\0b", 3), false, false},
        {std::u16string(u"\0", 1), false, false},
        // Names that are one component on POSIX but not on Windows.
        {u"a\\b", true, false},
        {u"\\\\server\\share", true, false},
        {u"\\\\?\\C:\\x", true, false},
        {u"C:", true, false},
        {u"C:x", true, false},
        {u"a:b", true, false},
        {u"file.txt:stream", true, false},
        // Characters the Windows file system forbids, and control characters.
        {u"a<b", true, false},
        {u"a>b", true, false},
        {u"a\"b", true, false},
        {u"a|b", true, false},
        {u"a?b", true, false},
        {u"a*b", true, false},
        {u"a\u0001b", true, false},
        {u"tab\tname", true, false},
        {u"line\n", true, false},
        {u"\u001F", true, false},
        // Trailing dot or blank, which Windows would drop.
        {u"x.", true, false},
        {u"name ", true, false},
        {u"...", true, false},
        {u" ", true, false},
        // Unpaired surrogates have no UTF-8 form and no faithful name anywhere.
        {u"a\xD800", false, false},
        {u"\xDC00z", false, false},
        {u"\xD800\xD800\xDC00", false, false},
        // Device names, in any case, with or without an extension.
        {u"CON", true, false},
        {u"con", true, false},
        {u"Con.txt", true, false},
        {u"PRN", true, false},
        {u"aux.c", true, false},
        {u"NUL", true, false},
        {u"nul.tar.gz", true, false},
        {u"COM1", true, false},
        {u"com9.log", true, false},
        {u"COM0", true, false},
        {u"LPT1", true, false},
        {u"lpt9", true, false},
        {u"COM\u00B9", true, false},
        {u"LPT\u00B3.txt", true, false},
        {u"CON .txt", true, false},
        {u"conin$", true, false},
        {u"CONOUT$", true, false},
        // Near misses of device names are ordinary names.
        {u"CONSOLE", true, true},
        {u"CON1", true, true},
        {u"COM10", true, true},
        {u"LPT", true, true},
        {u"COM", true, true},
        {u"NULL.txt", true, true},
        {u"xCON", true, true},
        {u"COM\u00B4", true, true},
        {u"aux_file", true, true},
    };
    for (const Case& c : cases) {
        std::string printable;
        for (char16_t ch : c.name) printable += (ch >= 0x20 && ch < 0x7F) ? static_cast<char>(ch) : '?';
        EXPECT_EQ(IsRestorableEntryName(c.name, NameRules::kPosix), c.posix) << "POSIX: \"" << printable << "\"";
        EXPECT_EQ(IsRestorableEntryName(c.name, NameRules::kWindows), c.windows) << "Windows: \"" << printable << "\"";
    }
}

// What is wrong with a name under the Windows rules, as messages name it.
TEST(EntryName, TheProblemNamedIsTheFirstFound) {
    using SLTDLibV2::NameFault;
    struct Case {
        std::u16string name;
        NameFault fault;
        char16_t character;
    };
    const Case cases[] = {
        {u"report.txt", NameFault::kNone, 0},
        {u"", NameFault::kEmptyOrDots, 0},
        {u"..", NameFault::kEmptyOrDots, 0},
        {u"x:y.txt", NameFault::kCharacter, u':'},
        {u"a\\b?", NameFault::kCharacter, u'\\'},
        {u"tab\tname.", NameFault::kCharacter, u'\t'},
        {u"a\xD800", NameFault::kUnpairedSurrogate, 0},
        {u"tr.", NameFault::kTrailingDotOrBlank, 0},
        {u"aux.c", NameFault::kDeviceName, 0},
    };
    for (const Case& c : cases) {
        const SLTDLibV2::NameProblem problem = SLTDLibV2::FindNameProblem(c.name, NameRules::kWindows);
        EXPECT_EQ(problem.fault, c.fault) << c.name.size();
        EXPECT_EQ(problem.character, c.character) << c.name.size();
        EXPECT_EQ(IsRestorableEntryName(c.name, NameRules::kWindows), c.fault == NameFault::kNone);
    }
    EXPECT_EQ(SLTDLibV2::FindNameProblem(u"x:y.txt", NameRules::kPosix).fault, NameFault::kNone);
}
