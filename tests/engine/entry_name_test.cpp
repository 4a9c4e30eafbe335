#include <gtest/gtest.h>

#include <string>

#include "engine/entry_name.h"

using SLTDLibV2::IsAcceptableEntryName;

TEST(EntryName, AcceptsOrdinaryNamesAndRefusesUnsafeOnes) {
    struct Case {
        std::u16string name;
        bool acceptable;
    };
    const Case cases[] = {
        // Ordinary names.
        {u"report.txt", true},
        {u"a", true},
        {u"...a", true},
        {u".hidden", true},
        {u"name with blanks", true},
        {u" leading blank", true},
        {u"\u65E5\u672C\u8A9E.doc", true},
        {u"\U0001F511 key", true},  // a surrogate pair
        {u"a\u007Fb", true},
        // Names that are not one component.
        {u"", false},
        {u".", false},
        {u"..", false},
        {u"a/b", false},
        {u"a\\b", false},
        {u"/", false},
        {u"\\\\server\\share", false},
        {u"\\\\?\\C:\\x", false},
        {u"C:", false},
        {u"C:x", false},
        {u"file.txt:stream", false},
        // Characters the Windows file system forbids, and control characters.
        {u"a<b", false},
        {u"a>b", false},
        {u"a\"b", false},
        {u"a|b", false},
        {u"a?b", false},
        {u"a*b", false},
        {std::u16string(u"a\0b", 3), false},
        {u"a\u0001b", false},
        {u"tab\there", false},
        {u"line\n", false},
        {u"\u001F", false},
        // Trailing dot or blank, which Windows would drop.
        {u"name.", false},
        {u"name ", false},
        {u"...", false},
        {u" ", false},
        // Unpaired surrogates.
        {u"a\xD800", false},
        {u"\xDC00z", false},
        {u"\xD800\xD800\xDC00", false},
        // Device names, in any case, with or without an extension.
        {u"CON", false},
        {u"con", false},
        {u"Con.txt", false},
        {u"PRN", false},
        {u"aux.c", false},
        {u"NUL", false},
        {u"nul.tar.gz", false},
        {u"COM1", false},
        {u"com9.log", false},
        {u"COM0", false},
        {u"LPT1", false},
        {u"lpt9", false},
        {u"COM\u00B9", false},
        {u"LPT\u00B3.txt", false},
        {u"CON .txt", false},
        {u"conin$", false},
        {u"CONOUT$", false},
        // Near misses of device names are ordinary names.
        {u"CONSOLE", true},
        {u"CON1", true},
        {u"COM10", true},
        {u"LPT", true},
        {u"COM", true},
        {u"NULL.txt", true},
        {u"xCON", true},
        {u"COM\u00B4", true},
        {u"aux_file", true},
    };
    for (const Case& c : cases) {
        std::string printable;
        for (char16_t ch : c.name) printable += (ch >= 0x20 && ch < 0x7F) ? static_cast<char>(ch) : '?';
        EXPECT_EQ(IsAcceptableEntryName(c.name), c.acceptable) << "\"" << printable << "\"";
    }
}
