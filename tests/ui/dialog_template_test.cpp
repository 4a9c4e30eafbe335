// Dialog templates switched to the system dialog font: the program's own templates keep
// their controls byte for byte and take the new font; malformed templates are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/ui/dialog_template.h"
#include "res/dialog_ids.h"

namespace {

std::vector<BYTE> Resource(UINT id) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG));
    if (found == nullptr) return {};
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    return std::vector<BYTE>(bytes, bytes + SizeofResource(module, found));
}

// Offset just past a terminated UTF-16 string that starts at `at`.
size_t PastString(const std::vector<BYTE>& bytes, size_t at) {
    while (bytes[at] != 0 || bytes[at + 1] != 0) at += 2;
    return at + 2;
}

// Where the font block of an extended template without menu and class starts: after the
// 26-byte head, the two empty fields and the title.
size_t FontOffset(const std::vector<BYTE>& bytes) { return PastString(bytes, 26 + 4); }

TEST(DialogTemplate, TheProgramsTemplatesTakeTheGivenFontAndKeepTheirControls) {
    DialogFont font;
    font.pointSize = 11;
    font.weight = FW_BOLD;
    font.italic = 1;
    font.charset = SHIFTJIS_CHARSET;
    font.faceName = L"Test Face Name";
    for (UINT id : {IDD_NEW_PASSWORD, IDD_OUTPUT_FOLDER, IDD_UNLOCK_PASSWORD, IDD_APP_PASSWORD, IDD_ENCRYPT_PROGRESS,
                    IDD_OVERWRITE, IDD_DECRYPT_PROGRESS, IDD_ENCRYPTION_PAGE, IDD_DECRYPTION_PAGE, IDD_PASSWORD_PAGE,
                    IDD_VERSION_PAGE}) {
        SCOPED_TRACE(id);
        const std::vector<BYTE> original = Resource(id);
        ASSERT_FALSE(original.empty());
        const auto patched = ReplaceTemplateFont(original.data(), original.size(), font);
        ASSERT_TRUE(patched.has_value());

        const size_t at = FontOffset(*patched);
        WORD pointSize, weight;
        std::memcpy(&pointSize, patched->data() + at, 2);
        std::memcpy(&weight, patched->data() + at + 2, 2);
        EXPECT_EQ(pointSize, 11);
        EXPECT_EQ(weight, FW_BOLD);
        EXPECT_EQ((*patched)[at + 4], 1);
        EXPECT_EQ((*patched)[at + 5], SHIFTJIS_CHARSET);
        EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(patched->data() + at + 6)), L"Test Face Name");

        // The controls follow at the next DWORD boundary, unchanged.
        const size_t oldItems = (PastString(original, FontOffset(original) + 6) + 3) & ~size_t{3};
        const size_t newItems = (PastString(*patched, at + 6) + 3) & ~size_t{3};
        ASSERT_EQ(patched->size() - newItems, original.size() - oldItems);
        EXPECT_TRUE(std::equal(original.begin() + static_cast<long>(oldItems), original.end(),
                               patched->begin() + static_cast<long>(newItems)));
        // The dialog's head (style, control count, position and size) is the template's.
        EXPECT_TRUE(std::equal(original.begin(), original.begin() + 26, patched->begin()));
    }
}

TEST(DialogTemplate, RefusesWhatIsNoWellFormedExtendedTemplate) {
    const std::vector<BYTE> good = Resource(IDD_APP_PASSWORD);
    ASSERT_FALSE(good.empty());
    std::vector<BYTE> oldStyle = good;
    oldStyle[2] = 0;  // signature 0xFFFF broken: a plain template
    std::vector<BYTE> endless(good.begin(), good.begin() + 40);
    for (size_t i = 30; i < endless.size(); ++i) endless[i] = 'A';  // title without terminator
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"shorter than the head", std::vector<BYTE>(good.begin(), good.begin() + 20)},
        {"no extended signature", oldStyle},
        {"title runs off the end", endless},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ReplaceTemplateFont(c.bytes.data(), c.bytes.size(), SystemDialogFont()).has_value()) << c.name;
    }
}

TEST(DialogTemplate, LoadingGivesTheSystemFontOrNothingForAMissingTemplate) {
    const DialogFont system = SystemDialogFont();
    EXPECT_FALSE(system.faceName.empty());
    const std::vector<BYTE> loaded = LoadDialogTemplate(GetModuleHandleW(nullptr), IDD_NEW_PASSWORD);
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(loaded.data() + FontOffset(loaded) + 6)), system.faceName);
    EXPECT_TRUE(LoadDialogTemplate(GetModuleHandleW(nullptr), 9999).empty());
}

}  // namespace
