// The portable steps of the icon lookup: extensions and DefaultIcon values.
#include <gtest/gtest.h>

#include "settings/icon_location.h"

namespace {

// The extension runs from the last dot to the end, dot included. A dot in a folder name does not
// count, so a name without a dot gives an empty string. Only ASCII letters are lowered, as the
// full-width case shows.
TEST(LowerCaseExtension, TakesTheTextFromTheLastDotLowerCased) {
    struct Case {
        std::u16string path, extension;
    } const cases[] = {
        {u"a.txt", u".txt"},         {u"A.TXT", u".txt"},        {u"archive.tar.GZ", u".gz"},
        {u"Setup.Exe", u".exe"},     {u"noext", u""},            {u"dir.d/noext", u""},
        {u"trailing.", u"."},        {u"日本.LNK", u".lnk"},     {u"x.ＴＸＴ", u".ＴＸＴ"},
    };
    for (const auto& c : cases) EXPECT_EQ(LowerCaseExtension(c.path), c.extension);
}

// The path ends at the last comma, so commas earlier in the path stay in the file name. The number
// after that comma is read leniently: leading spaces and a plus sign are accepted and trailing
// junk is dropped. A missing or non-numeric number gives 0.
TEST(ParseIconLocation, SplitsAtTheLastComma) {
    struct Case {
        std::u16string value;
        IconLocation expected;
    } const cases[] = {
        {u"C:\\Windows\\system32\\imageres.dll,-3", {u"C:\\Windows\\system32\\imageres.dll", -3}},
        {u"C:\\a,b\\icons.dll,12", {u"C:\\a,b\\icons.dll", 12}},
        {u"C:\\app.exe", {u"C:\\app.exe", 0}},
        {u"C:\\app.exe,", {u"C:\\app.exe", 0}},
        {u"C:\\app.exe, 4", {u"C:\\app.exe", 4}},
        {u"C:\\app.exe,+2x", {u"C:\\app.exe", 2}},
        {u"C:\\app.exe,abc", {u"C:\\app.exe", 0}},
        {u"", {u"", 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseIconLocation(c.value), c.expected);
}

}  // namespace
