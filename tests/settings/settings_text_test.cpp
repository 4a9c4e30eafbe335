// The in-memory sectioned text of the settings file.
#include <gtest/gtest.h>

#include "settings/settings_text.h"

namespace {

TEST(SettingsText, SetKeepsFirstOrderReplacesInPlaceAndRemovesEmpty) {
    CSettingsText text;
    text.Set("B", "one", "1");
    text.Set("A", "x", "9");
    text.Set("B", "two", "2");
    text.Set("B", "one", "11");   // replaced in place
    text.Set("B", "three", "");   // never added
    text.Set("A", "x", "");       // removed; section A stays
    text.Set("B", "four", "4");
    EXPECT_EQ(text.Serialize(), "[B]\r\none=11\r\ntwo=2\r\nfour=4\r\n\r\n[A]\r\n\r\n");
    EXPECT_EQ(text.Get("B", "one"), "11");
    EXPECT_FALSE(text.Get("A", "x").has_value());
    EXPECT_FALSE(text.Get("C", "one").has_value());
    EXPECT_FALSE(text.Get("A", "one").has_value());  // keys belong to their section
}

TEST(SettingsText, ParseReadsWhatSerializeWrites) {
    CSettingsText text;
    text.Set("S", "Password", "a=b");
    text.Set("S", "Trailing", "x=");
    text.Set("S", "Path", "C:\\\x93\xfa\\[x]");
    text.Set("T", "Comment", "[not a section]");
    const CSettingsText back = CSettingsText::Parse(text.Serialize());
    EXPECT_EQ(back.Serialize(), text.Serialize());
    EXPECT_EQ(back.Get("S", "Password"), "a=b");
    EXPECT_EQ(back.Get("S", "Trailing"), "x=");
}

TEST(SettingsText, ParseSkipsLinesThatAreNotEntries) {
    const CSettingsText text = CSettingsText::Parse(
        "top=1\r\n"          // before any section: the unnamed section
        "[A]\r\n"
        "\r\n\r\n"
        "k=v\r\n"
        "noequals\r\n"
        "=value\r\n"         // no key
        "empty=\r\n"         // no value
        "[B\r\n"             // not a section line: no "=" either
        "k==v\r\n"           // value "=v"
        "[B]\r\n"
        "k=w\r\n"
        "[A]\r\n"
        "late=1\r\n"
        "last=end");         // the final line needs no line break
    EXPECT_EQ(text.Get("", "top"), "1");
    EXPECT_EQ(text.Get("A", "k"), "=v");  // the later value of the same key wins
    EXPECT_EQ(text.Get("B", "k"), "w");
    EXPECT_EQ(text.Get("A", "late"), "1");
    EXPECT_EQ(text.Get("A", "last"), "end");
    EXPECT_FALSE(text.Get("A", "noequals").has_value());
    EXPECT_FALSE(text.Get("A", "empty").has_value());
    EXPECT_FALSE(text.Get("A", "").has_value());
}

}  // namespace
