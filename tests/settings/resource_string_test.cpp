// The string table: every id loads its text, wide and in the ANSI code page; the resources
// of the Windows program and the built-in copy hold the same words.
#include <gtest/gtest.h>

#include <set>

#include "res/built_in_strings.h"
#include "res/string_ids.h"
#include "platform/code_page.h"
#include "settings/resource_string.h"

namespace {

// For each built-in entry, the wide load must equal the table's text. The ANSI load must equal
// that text converted to the OEM code page. An entry whose text has no code-page form stops at the
// ASSERT.
TEST(ResourceString, EveryIdLoadsItsTextInBothForms) {
    ASSERT_FALSE(BuiltInStrings().empty());
    for (const BuiltInString& entry : BuiltInStrings()) {
        SCOPED_TRACE(entry.id);
        const std::u16string wide = LoadResourceStringW(entry.id);
        EXPECT_EQ(wide, entry.text);
        const auto ansi = Platform::Utf16ToCodePage(Platform::CodePage::kOem, wide);
        ASSERT_TRUE(ansi.has_value()) << "every text has a code page 932 form";
        EXPECT_EQ(LoadResourceStringA(entry.id), *ansi);
    }
}

// The set of ids must match exactly, so adding or removing a string fails here. The spot checks
// pin texts down to trailing spaces, curly quotes, line breaks and format specifiers.
TEST(ResourceString, TableHoldsTheShellTextsExactly) {
    const std::set<unsigned> expectedIds = {102, 128, 133, 134, 135, 136, 137, 140, 145, 147, 148, 149, 150,
                                            152, 153, 154, 155, 156, 157, 159, 160, 161, 162, 163, 164, 171};
    std::set<unsigned> ids;
    for (const BuiltInString& entry : BuiltInStrings()) ids.insert(entry.id);
    EXPECT_EQ(ids, expectedIds);

    struct Case {
        unsigned id;
        std::u16string text;
    } const spotChecks[] = {
        {StringId::kProductName, u"Vaultrix2"},
        {StringId::kOverwriteQuestion, u"既に\u2019%s\u2019ファイルが存在します。"},
        {StringId::kPasswordMismatch, u"パスワードと確認パスワードが一致しません。   \nもう一度入力してください。"},
        {StringId::kPasswordRequired, u"パスワードは必ず入力して下さい。 "},
        {StringId::kContainerExists, u"'%s'は既に存在します。\n上書きしますか？"},
        {StringId::kSizeKilobytes, u"%.1fKB"},
        {StringId::kFileAccessErrorWithText, u"ファイルアクセス時にエラーが発生しました。（%s）"},
    };
    for (const auto& c : spotChecks) EXPECT_EQ(LoadResourceStringW(c.id), c.text) << c.id;
}

// Ids with no entry give a null lookup and an empty string in both forms, not an error. This
// includes gaps inside the table's range, such as 129 and 158.
TEST(ResourceString, IdWithoutTextIsEmpty) {
    for (unsigned id : {0u, 1u, 129u, 158u, 999u}) {
        EXPECT_EQ(FindBuiltInString(id), nullptr);
        EXPECT_EQ(LoadResourceStringW(id), u"");
        EXPECT_EQ(LoadResourceStringA(id), "");
    }
}

}  // namespace
