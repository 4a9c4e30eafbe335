// The settings window as a user meets it: the pages' first state, the enabling rules, Apply
// and OK with their checks and messages, what reaches the settings file (read back through
// the store), Cancel writing nothing, and a second program start bringing the window forward.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/error_text.h"
#include "platform/os_error.h"
#include "platform/utf.h"
#include "program_process.h"
#include "res/dialog_ids.h"
#include "res/string_ids.h"
#include "settings/resource_string.h"
#include "settings/settings_file.h"
#include "settings/sheet/utility_sheet_win32.h"
#include "sheet_driver.h"
#include "support/temp_folder.h"
#include "window_driver.h"
#include "dialog_runner.h"
#include "window_picture.h"

namespace {

using namespace UiTest;
using TestSupport::TempFolder;

// Page indices as ShowPage takes them and CurrentPage returns them.
constexpr int kEncryption = CUtilitySheet::kEncryptionPage;
constexpr int kDecryption = CUtilitySheet::kDecryptionPage;
constexpr int kPassword = CUtilitySheet::kPasswordPage;
constexpr int kVersion = CUtilitySheet::kVersionPage;
// A moment long in the past, given to the settings file to see whether it is written again.
constexpr FILETIME kOldTime{0x0, 0x01c00000};

// Throwing ends the script on the driver thread, and Run then reports the message as the failure.
void Require(bool condition, const std::string& what) {
    if (!condition) throw DriverError(what);
}

// Saves a picture of the window when pictures are wanted.
void Picture(HWND window, const char* name) { Require(SaveWindowPicture(window, name), "a picture could not be taken"); }

// The tests build expected error messages through this same function, with the same empty second
// argument, so a message box can be compared by exact text.
std::u16string FileErrorText(uint32_t osError) { return FileAccessMessageW(osError, {}); }

// If the attributes cannot be read, `data` stays zeroed and the returned time is zero.
FILETIME LastWriteTime(const std::u16string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(W(path).c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// Each test gets a new temp folder, and the settings file lives inside it, so tests never see each
// other's files.
class SettingsSheetTest : public ::testing::Test {
protected:
    // Runs the sheet over `settings` while `script` drives it from another thread; returns how
    // the sheet ended. A failing script cancels the sheet and fails the test.
    INT_PTR Run(const CSettings& settings, const std::function<void(HWND sheet)>& script, bool fileMissing = false) {
        // A picker stub stands in for the folder dialog. It records the start folder the sheet
        // hands it and returns `pickerAnswer` unchanged.
        CUtilitySheet sheet(settings, path, FileErrorText, [this](HWND, const std::u16string& start) {
            pickerStart = start;
            return pickerAnswer;
        });
        // Marking the sheet changed before it opens makes OK write the file even when no control
        // was touched.
        if (fileMissing) sheet.SetChanged();
        QueueMarker queue;
        // `marker` points to a local that only lives during this call. Scripts call Settle through
        // it after an action and before reading that action's effect.
        marker = &queue;
        std::string failure;
        // The sheet runs modally on this thread while the script gets the process id on another
        // thread. The script waits for the sheet window to disappear, so the modal call has
        // returned before Run returns.
        const INT_PTR result = RunModal([&] { return sheet.DoModal(); },
                                        [&](DWORD process) {
                                            HWND window = WaitForDialogWith(process, kSheetTabs);
                                            script(window);
                                            WaitUntilGone(window);
                                        },
                                        failure);
        EXPECT_EQ(failure, "");
        return result;
    }

    // A settings file as a previous OK left it (the format chosen), dated long ago.
    void WriteStoredSettings(const CSettings& settings) {
        // Saving and then dating the file back to kOldTime lets FileWasWritten spot any later
        // write by its changed time.
        SettingsFile::Save(path, settings);
        HANDLE file = CreateFileW(W(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        SetFileTime(file, nullptr, nullptr, &kOldTime);
        CloseHandle(file);
    }
    // Both halves of the time are compared. A difference in either one means the file was written
    // after WriteStoredSettings.
    bool FileWasWritten() const {
        const FILETIME now = LastWriteTime(path);
        return now.dwLowDateTime != kOldTime.dwLowDateTime || now.dwHighDateTime != kOldTime.dwHighDateTime;
    }
    CSettings Saved() const {
        CSettings saved;
        SettingsFile::Load(path, saved);
        return saved;
    }
    // Item 0 of the format list stores version 2 (see TheFormatListStoresTheVersionOfItsItem). So
    // a sheet opened on these settings starts with nothing to apply, unlike plain defaults.
    static CSettings Chosen() {
        CSettings settings;
        settings.EncodeVertion = 2;
        return settings;
    }

    TempFolder folder;
    // `path` is built from `folder`, so `folder` must stay declared above it: members are
    // initialised in declaration order.
    std::u16string path = folder.Join(u"Vaultrix2.dat");
    // Stays empty unless a test sets the answer the picker stub should return.
    std::optional<std::u16string> pickerAnswer;
    // The marker of the sheet's thread while a sheet runs.
    QueueMarker* marker = nullptr;
    std::u16string pickerStart;
};

// No settings file is written before the run, so the final check also shows that Cancel creates
// none.
TEST_F(SettingsSheetTest, OpensWithTheDefaultsOnEveryPage) {
    Run(CSettings(), [&](HWND sheet) {
        Require(TextOf(sheet) == LoadResourceStringW(StringId::kProductName), "the caption is the product name");
        // The four tab captions, joined with '|'.
        Require(TabTexts(sheet) == u"暗号化|復号化|パスワード|バージョン情報", "tabs: " + Platform::ToUtf8(TabTexts(sheet)));
        HWND help = GetDlgItem(sheet, IDHELP);
        // A Help button may exist, but it must be hidden.
        Require(help == nullptr || !IsWindowVisible(help), "no Help button");
        Require(!IsEnabled(sheet, kApplyButton), "Apply starts disabled");
        Require(CurrentPage(sheet) == kEncryption, "the encryption page comes first");
        Require(SendMessageW(sheet, WM_GETICON, ICON_SMALL, 0) != 0 || SendMessageW(sheet, WM_GETICON, ICON_BIG, 0) != 0,
                "the sheet has the program icon");

        HWND encryption = ShowPage(sheet, kEncryption);
        Picture(sheet, "settings_encryption");
        Require(IsCheckedBox(encryption, IDC_PROGRAM_FOLDER), "108: the program folder is chosen");
        // With the program folder checked, the other three radios must be clear.
        for (int id : {IDC_GIVEN_FOLDER, IDC_ORIGINAL_FOLDER, IDC_ASK_FOLDER}) Require(!IsCheckedBox(encryption, id), "108: one radio");
        Require(!IsEnabled(encryption, IDC_FOLDER_EDIT) && !IsEnabled(encryption, IDC_BROWSE_FOLDER), "108: folder disabled");
        Require(SelectedItem(encryption, IDC_FORMAT_LIST) == 0, "108: current format selected");
        Require(SendDlgItemMessageW(encryption, IDC_FORMAT_LIST, CB_GETCOUNT, 0, 0) == 2, "108: two formats");

        HWND decryption = ShowPage(sheet, kDecryption);
        Picture(sheet, "settings_decryption");
        Require(IsCheckedBox(decryption, IDC_GIVEN_FOLDER), "109: the given folder is chosen");
        Require(IsEnabled(decryption, IDC_FOLDER_EDIT) && IsEnabled(decryption, IDC_BROWSE_FOLDER), "109: folder enabled");
        for (int id : {IDC_AUTO_CREATE_FOLDER, IDC_NO_DOUBLED_FOLDER, IDC_CONFIRM_OVERWRITE}) {
            Require(IsCheckedBox(decryption, id), "109: check " + std::to_string(id) + " set");
        }
        // 1015 is unchecked but enabled here, because 1014 is checked; ControlsFollowTheirRules
        // shows unchecking 1014 disables 1015.
        Require(!IsCheckedBox(decryption, IDC_SKIP_NOT_OLDER) && IsEnabled(decryption, IDC_SKIP_NOT_OLDER), "109: 1015 clear, enabled");

        HWND password = ShowPage(sheet, kPassword);
        Picture(sheet, "settings_password");
        Require(!IsCheckedBox(password, IDC_ASK_PASSWORD), "145: no application password");
        // All password controls stay disabled while the application-password box is unchecked.
        for (int id : {IDC_PASSWORD_FOR_ENCRYPTION, IDC_PASSWORD, IDC_PASSWORD_CONFIRM, IDC_COMMENT_EDIT}) {
            Require(!IsEnabled(password, id), "145: control " + std::to_string(id) + " disabled");
        }
        ShowPage(sheet, kVersion);
        Picture(sheet, "settings_version");
        // Switching pages alone must not enable Apply.
        Require(!IsEnabled(sheet, kApplyButton), "looking at pages changes nothing");
        PostClick(sheet, IDCANCEL);
    });
    EXPECT_FALSE(TestSupport::Exists(path)) << "Cancel writes nothing";
}

// The controls Tab reaches inside a page, in order, from its first tab stop.
std::vector<int> PageTabOrder(HWND page) {
    std::vector<int> order;
    // A null start returns the first tab stop. GetNextDlgTabItem skips disabled and hidden
    // controls, so only reachable ones are listed.
    HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
    for (HWND control = first; control != nullptr && order.size() < 16;) {
        order.push_back(GetDlgCtrlID(control));
        control = GetNextDlgTabItem(page, control, FALSE);
        // The walk wraps round to the first control, and stopping there lists each control once.
        // The 16-entry cap ends a walk that never returns to it.
        if (control == first) break;
    }
    return order;
}

// Each page is opened in its own sheet run. Its access keys are pooled with those of the sheet's
// own buttons, because all of them share one keyboard space.
TEST_F(SettingsSheetTest, TabFollowsTheLayoutAndAccessKeysAreUniqueOnEachPage) {
    struct Case {
        int page;
        std::vector<int> order;
    };
    const Case cases[] = {
        {kEncryption, {IDC_GIVEN_FOLDER, IDC_FOLDER_EDIT, IDC_BROWSE_FOLDER, IDC_FORMAT_LIST}},
        {kDecryption, {IDC_GIVEN_FOLDER, IDC_FOLDER_EDIT, IDC_BROWSE_FOLDER, IDC_AUTO_CREATE_FOLDER, IDC_NO_DOUBLED_FOLDER,
                       IDC_CONFIRM_OVERWRITE, IDC_SKIP_NOT_OLDER}},
        {kPassword, {IDC_ASK_PASSWORD, IDC_PASSWORD_FOR_ENCRYPTION, IDC_PASSWORD, IDC_PASSWORD_CONFIRM, IDC_COMMENT_EDIT}},
    };
    // Everything enabled: the given folder on both output pages, the password switched on.
    CSettings settings = Chosen();
    // A given output folder and a switched-on password enable every control, so none drops out of
    // the tab order.
    settings.EncFileOutputType = CSettings::kOutputFolder;
    settings.IsOpenPassword = 1;
    settings.AppOpenPassword = "pw";
    for (const Case& c : cases) {
        std::vector<int> order;
        std::vector<wchar_t> keys;
        Run(settings, [&](HWND sheet) {
            HWND page = ShowPage(sheet, c.page);
            order = PageTabOrder(page);
            keys = AccessKeys(page);
            for (wchar_t key : AccessKeys(sheet)) keys.push_back(key);
            PostClick(sheet, IDCANCEL);
        });
        EXPECT_EQ(order, c.order) << "page " << c.page;
        // After sorting, any duplicate key sits next to its twin, so adjacent_find finds it.
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "an access key is used twice on page " << c.page;
        // There must be at least one access key for each control in the expected tab order.
        EXPECT_GE(keys.size(), c.order.size()) << "page " << c.page;
    }
}

// All rules run in one sheet, so each click builds on the state the previous one left. For
// example, 1012 starts checked: the first click clears it and disables 1013, and the second click
// restores both.
TEST_F(SettingsSheetTest, ControlsFollowTheirRules) {
    struct Rule {
        int page;
        int click;
        int dependent;
        bool enabled;
    };
    // Applied in order: each click, then the state of the control that follows it.
    const Rule rules[] = {
        {kEncryption, IDC_GIVEN_FOLDER, IDC_FOLDER_EDIT, true},
        {kEncryption, IDC_GIVEN_FOLDER, IDC_BROWSE_FOLDER, true},
        {kEncryption, IDC_ORIGINAL_FOLDER, IDC_FOLDER_EDIT, false},
        {kEncryption, IDC_GIVEN_FOLDER, IDC_BROWSE_FOLDER, true},
        {kEncryption, IDC_ASK_FOLDER, IDC_BROWSE_FOLDER, false},
        {kDecryption, IDC_PROGRAM_FOLDER, IDC_FOLDER_EDIT, false},
        {kDecryption, IDC_GIVEN_FOLDER, IDC_FOLDER_EDIT, true},
        {kDecryption, IDC_AUTO_CREATE_FOLDER, IDC_NO_DOUBLED_FOLDER, false},
        {kDecryption, IDC_AUTO_CREATE_FOLDER, IDC_NO_DOUBLED_FOLDER, true},
        {kDecryption, IDC_CONFIRM_OVERWRITE, IDC_SKIP_NOT_OLDER, false},
        {kDecryption, IDC_CONFIRM_OVERWRITE, IDC_SKIP_NOT_OLDER, true},
        {kPassword, IDC_ASK_PASSWORD, IDC_PASSWORD_FOR_ENCRYPTION, true},
        {kPassword, IDC_ASK_PASSWORD, IDC_COMMENT_EDIT, false},
        {kPassword, IDC_ASK_PASSWORD, IDC_PASSWORD, true},
        {kPassword, IDC_ASK_PASSWORD, IDC_PASSWORD_CONFIRM, false},
    };
    Run(Chosen(), [&](HWND sheet) {
        for (const Rule& rule : rules) {
            HWND page = ShowPage(sheet, rule.page);
            PressButton(page, rule.click);
            // Settle before reading the dependent control, which the sheet updates when it handles
            // the click.
            marker->Settle();
            Require(IsEnabled(page, rule.dependent) == rule.enabled,
                    "after clicking " + std::to_string(rule.click) + ", control " + std::to_string(rule.dependent) +
                        (rule.enabled ? " should be enabled" : " should be disabled"));
        }
        // Both dependent boxes kept their check while disabled and re-enabled.
        HWND decryption = ShowPage(sheet, kDecryption);
        // Checked boxes keep their check while disabled. 1013 was checked by default and is still
        // checked after its disable/enable round.
        Require(IsCheckedBox(decryption, IDC_NO_DOUBLED_FOLDER), "1013 keeps its check");
        Require(!IsCheckedBox(decryption, IDC_SKIP_NOT_OLDER), "1015 keeps its state");
        PostClick(sheet, IDCANCEL);
    });
    // Every run ends in Cancel, so no settings file may exist.
    EXPECT_FALSE(TestSupport::Exists(path));
}

// The file is stored first and dated long ago, so each Apply can be judged by whether the file's
// write time moved.
TEST_F(SettingsSheetTest, ApplyWritesOnlyWhatChangedAndOnlyWhenSomethingDid) {
    WriteStoredSettings(Chosen());
    Run(Chosen(), [&](HWND sheet) {
        HWND decryption = ShowPage(sheet, kDecryption);
        PressButton(decryption, IDC_AUTO_CREATE_FOLDER);
        marker->Settle();
        Require(IsEnabled(sheet, kApplyButton), "a change enables Apply");
        Require(!IsCheckedBox(decryption, IDC_AUTO_CREATE_FOLDER), "the click cleared 1012");
        // A second click returns 1012 to its stored value. The sheet then sees no difference from
        // the stored settings, so Apply turns off again.
        PressButton(decryption, IDC_AUTO_CREATE_FOLDER);
        marker->Settle();
        Require(!IsEnabled(sheet, kApplyButton), "undoing the change disables Apply again");
        // Apply is disabled at this point, so this click must leave the file untouched.
        PostClick(sheet, kApplyButton);
        marker->Settle();
        Require(!FileWasWritten(), "Apply without a change writes nothing");

        PressButton(decryption, IDC_AUTO_CREATE_FOLDER);
        marker->Settle();
        PressButton(sheet, kApplyButton);
        marker->Settle();
        Require(FileWasWritten(), "Apply after a change writes the file");
        Require(!IsEnabled(sheet, kApplyButton), "Apply is disabled after saving");
        PostClick(sheet, IDCANCEL);
    });
    // After the final change 1012 is unchecked, and every other field keeps its value from Chosen.
    CSettings expected = Chosen();
    expected.AutoCreateFolder = 0;
    EXPECT_EQ(Saved(), expected) << "only the unchecked 1012 changed; 1013 kept its value";
}

TEST_F(SettingsSheetTest, TheFormatListStoresTheVersionOfItsItem) {
    struct Case {
        int32_t stored;
        int item;
        int32_t expected;
    };
    // Item 1 stores version 1, and item 0 stores version 2. For example, stored 0 with item 0
    // saves 2, while stored 2 with item 1 saves 1.
    for (const Case& c : {Case{2, 1, 1}, Case{1, 0, 2}, Case{0, 0, 2}}) {
        CSettings stored;
        stored.EncodeVertion = c.stored;
        WriteStoredSettings(stored);
        Run(stored, [&](HWND sheet) {
            HWND encryption = ShowPage(sheet, kEncryption);
            // Only a stored 1 shows item 1. Every other stored value, 0 and 2 included, shows item
            // 0.
            Require(SelectedItem(encryption, IDC_FORMAT_LIST) == (c.stored == 1 ? 1 : 0), "the stored format is shown");
            ChooseItem(encryption, IDC_FORMAT_LIST, c.item);
            marker->Settle();
            // Apply is enabled even for a stored 0 with item 0: the format was never chosen.
            Require(IsEnabled(sheet, kApplyButton), "the choice counts as a change");
            PressButton(sheet, kApplyButton);
            marker->Settle();
            PostClick(sheet, IDCANCEL);
        });
        EXPECT_EQ(Saved().EncodeVertion, c.expected) << "stored " << c.stored << ", item " << c.item;
    }
}

// Each folder is saved twice: as typed and as code-page text. The second case has no code-page
// form, so its narrow field is expected empty.
TEST_F(SettingsSheetTest, FoldersKeepTheirCodePageTwin) {
    struct Case {
        std::u16string typed;
        std::string ansi;
    };
    const Case cases[] = {
        {u"C:\\出力", "C:\\\x8f\x6f\x97\xcd"},
        {u"C:\\한국", ""},
    };
    for (const Case& c : cases) {
        WriteStoredSettings(Chosen());
        Run(Chosen(), [&](HWND sheet) {
            HWND encryption = ShowPage(sheet, kEncryption);
            // The encryption page starts on the program folder, so its edit must be enabled before
            // typing. The decryption page already starts on the given folder.
            PressButton(encryption, IDC_GIVEN_FOLDER);
            SetItemText(encryption, IDC_FOLDER_EDIT, c.typed);
            HWND decryption = ShowPage(sheet, kDecryption);
            SetItemText(decryption, IDC_FOLDER_EDIT, c.typed);
            // Settle so both edits are seen before OK.
            marker->Settle();
            PostClick(sheet, IDOK);
        });
        const CSettings saved = Saved();
        EXPECT_EQ(saved.EncFileOutputType, CSettings::kOutputFolder);
        EXPECT_EQ(saved.EncFileOutputPathW, c.typed);
        EXPECT_EQ(saved.EncFileOutputPath, c.ansi);
        EXPECT_EQ(saved.DecFileOutputPathW, c.typed);
        EXPECT_EQ(saved.DecFileOutputPath, c.ansi);
    }
}

// The picker stub starts from the edit's current text, and its answer replaces that text.
TEST_F(SettingsSheetTest, BrowseWritesTheChosenFolder) {
    WriteStoredSettings(Chosen());
    pickerAnswer = u"D:\\選んだ";
    Run(Chosen(), [&](HWND sheet) {
        HWND decryption = ShowPage(sheet, kDecryption);
        SetItemText(decryption, IDC_FOLDER_EDIT, u"C:\\start");
        PressButton(decryption, IDC_BROWSE_FOLDER);
        marker->Settle();
        Require(ItemText(decryption, IDC_FOLDER_EDIT) == u"D:\\選んだ", "the chosen folder is in 1017");
        Require(IsEnabled(sheet, kApplyButton), "the chosen folder is a change");
        PostClick(sheet, IDOK);
    });
    EXPECT_EQ(pickerStart, u"C:\\start");
    EXPECT_EQ(Saved().DecFileOutputPathW, u"D:\\選んだ");
}

TEST_F(SettingsSheetTest, PasswordChecksStopOkAndShowThePasswordPage) {
    struct Case {
        std::u16string password, confirmation;
        unsigned message;
    };
    // An empty password is refused before the match check. Two non-empty passwords that differ get
    // the mismatch message.
    const Case cases[] = {
        {u"", u"", StringId::kPasswordRequired},
        {u"abc", u"abd", StringId::kPasswordMismatch},
    };
    // The file is written once, before the loop. Each case then checks that its refused OK left
    // the same old write time.
    WriteStoredSettings(Chosen());
    for (const Case& c : cases) {
        const INT_PTR result = Run(Chosen(), [&](HWND sheet) {
            HWND password = ShowPage(sheet, kPassword);
            PressButton(password, IDC_ASK_PASSWORD);
            marker->Settle();
            SetItemText(password, IDC_PASSWORD, c.password);
            SetItemText(password, IDC_PASSWORD_CONFIRM, c.confirmation);
            // Leaving the password page before OK lets the test see the sheet switch back to it
            // after the refusal.
            ShowPage(sheet, kDecryption);
            PostClick(sheet, IDOK);
            HWND box = WaitForMessageBox(GetCurrentProcessId(), nullptr);
            Require(MessageBoxText(box) == LoadResourceStringW(c.message),
                    "message: " + Platform::ToUtf8(MessageBoxText(box)));
            Require(TextOf(box) == LoadResourceStringW(StringId::kProductName), "message caption");
            if (c.message == StringId::kPasswordRequired) Picture(box, "settings_password_required");
            // Posting IDOK answers the message box like its OK button would.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            WaitUntilGone(box);
            marker->Settle();
            Require(IsWindow(sheet) != FALSE, "the sheet stays open");
            Require(CurrentPage(sheet) == kPassword, "the password page is shown");
            PostClick(sheet, IDCANCEL);
        });
        // The refusal keeps the sheet open, and the script then cancels it, so the sheet returns
        // IDCANCEL.
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_FALSE(FileWasWritten()) << "a refused OK writes nothing";
    }
}

TEST_F(SettingsSheetTest, PasswordEditsTakeAtMost63Characters) {
    Run(Chosen(), [&](HWND sheet) {
        HWND password = ShowPage(sheet, kPassword);
        PressButton(password, IDC_ASK_PASSWORD);
        marker->Settle();
        // Typing goes past the limit in both edits: 70 and 64 characters are each cut to 63.
        TypeChars(password, IDC_PASSWORD, std::u16string(70, u'x'));
        TypeChars(password, IDC_PASSWORD_CONFIRM, std::u16string(64, u'y'));
        marker->Settle();
        Require(ItemText(password, IDC_PASSWORD).size() == 63, "1027 holds 63 characters");
        Require(ItemText(password, IDC_PASSWORD_CONFIRM).size() == 63, "1050 holds 63 characters");
        PostClick(sheet, IDCANCEL);
    });
}

TEST_F(SettingsSheetTest, PasswordAndCommentAreSavedAndUncheckingClearsThePassword) {
    WriteStoredSettings(Chosen());
    Run(Chosen(), [&](HWND sheet) {
        HWND password = ShowPage(sheet, kPassword);
        PressButton(password, IDC_ASK_PASSWORD);
        PressButton(password, IDC_PASSWORD_FOR_ENCRYPTION);
        marker->Settle();
        // The password contains '=', which the store cannot read back. So this first run checks
        // only the flags and the comment.
        SetItemText(password, IDC_PASSWORD, u"pass=word");
        SetItemText(password, IDC_PASSWORD_CONFIRM, u"pass=word");
        SetItemText(password, IDC_COMMENT_EDIT, u"メモ");
        marker->Settle();
        PostClick(sheet, IDOK);
    });
    CSettings saved;
    SettingsFile::Load(path, saved);
    EXPECT_EQ(saved.IsOpenPassword, 1);
    EXPECT_EQ(saved.IsOpenPasswordUseEnc, 1);
    EXPECT_EQ(saved.CommentW, u"メモ");
    // The comment is stored as code-page text as well.
    EXPECT_EQ(saved.Comment, "\x83\x81\x83\x82");
    // The store cannot read back a value with "="; check the password with a plain one.
    CSettings stored = Chosen();
    stored.IsOpenPassword = 1;
    stored.AppOpenPassword = "secret";
    WriteStoredSettings(stored);
    Run(stored, [&](HWND sheet) {
        HWND password = ShowPage(sheet, kPassword);
        Require(ItemText(password, IDC_PASSWORD) == u"secret" && ItemText(password, IDC_PASSWORD_CONFIRM) == u"secret",
                "both edits show the stored password");
        // Clearing 1021 disables the password edits, and OK then saves the flag off and an empty
        // password.
        PressButton(password, IDC_ASK_PASSWORD);
        marker->Settle();
        Require(!IsEnabled(password, IDC_PASSWORD), "the password edit follows 1021");
        PostClick(sheet, IDOK);
    });
    EXPECT_EQ(Saved().IsOpenPassword, 0);
    EXPECT_EQ(Saved().AppOpenPassword, "");
}

// The first run has a file on disk and changes nothing, so OK writes nothing. The second run
// starts with no file and the sheet marked changed, so OK creates the file from the unchanged
// settings.
TEST_F(SettingsSheetTest, OkWithoutChangesWritesNothingExceptWithoutASettingsFile) {
    WriteStoredSettings(Chosen());
    EXPECT_EQ(Run(Chosen(), [&](HWND sheet) { PostClick(sheet, IDOK); }), IDOK);
    EXPECT_FALSE(FileWasWritten());

    DeleteFileW(W(path).c_str());
    // The encryption page was not touched, so nothing counts as changed but the missing file.
    EXPECT_EQ(Run(Chosen(), [&](HWND sheet) { PostClick(sheet, IDOK); }, true), IDOK);
    ASSERT_TRUE(TestSupport::Exists(path));
    // The file written with no edits holds exactly the settings the sheet opened with.
    EXPECT_EQ(Saved(), Chosen());
}

// Both runs start with no file and the sheet marked changed, and each also makes an edit. Leaving
// through Cancel or the close box must still not create the file.
TEST_F(SettingsSheetTest, CancelAndTheCloseBoxWriteNothing) {
    for (const bool closeBox : {false, true}) {
        Run(Chosen(), [&](HWND sheet) {
            HWND encryption = ShowPage(sheet, kEncryption);
            PressButton(encryption, IDC_ORIGINAL_FOLDER);
            marker->Settle();
            if (closeBox) {
                PostMessageW(sheet, WM_SYSCOMMAND, SC_CLOSE, 0);
            } else {
                PostClick(sheet, IDCANCEL);
            }
        }, true);
        EXPECT_FALSE(TestSupport::Exists(path)) << (closeBox ? "close box" : "Cancel");
    }
}

// For each case the stored file is blocked before the sheet opens. The first OK fails and shows
// the system message, and the same OK succeeds once the block is lifted inside the script.
TEST_F(SettingsSheetTest, AFileThatCannotBeWrittenShowsTheSystemMessageKeepsTheSheetOpenAndTheChange) {
    struct Case {
        const char* name;
        uint32_t osError;
        // Makes the settings path unwritable, and writable again.
        std::function<void(const std::u16string& path)> block, release;
    };
    // (The read-only attribute alone would not stop a test that runs with administrator
    // rights under Wine, so the cases block the file in ways that hold for everyone.)
    HANDLE held = INVALID_HANDLE_VALUE;
    const Case cases[] = {
        {"held open against writers", Platform::WinError::kSharingViolation,
         [&](const std::u16string& path) {
             // Sharing only reading refuses every writer until the handle is closed.
             held = CreateFileW(W(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
         },
         [&](const std::u16string&) { CloseHandle(held); }},
        {"a folder in its place", Platform::WinError::kAccessDenied,
         [](const std::u16string& path) {
             // A folder under the settings file's name cannot be opened as a file for writing.
             DeleteFileW(W(path).c_str());
             CreateDirectoryW(W(path).c_str(), nullptr);
         },
         [](const std::u16string& path) { RemoveDirectoryW(W(path).c_str()); }},
    };
    for (const Case& c : cases) {
        WriteStoredSettings(Chosen());
        c.block(path);
        const INT_PTR result = Run(Chosen(), [&](HWND sheet) {
            HWND encryption = ShowPage(sheet, kEncryption);
            PressButton(encryption, IDC_ORIGINAL_FOLDER);
            marker->Settle();
            PostClick(sheet, IDOK);
            HWND box = WaitForMessageBox(GetCurrentProcessId(), nullptr);
            // The message text must be the one built from this case's system error.
            Require(MessageBoxText(box) == FileErrorText(c.osError), "message: " + Platform::ToUtf8(MessageBoxText(box)));
            if (c.osError == Platform::WinError::kSharingViolation) Picture(box, "settings_file_in_use");
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            WaitUntilGone(box);
            marker->Settle();
            Require(IsWindow(sheet) != FALSE, "the sheet stays open");
            // Once the file can be written, OK saves the change that failed before.
            c.release(path);
            PostClick(sheet, IDOK);
        });
        EXPECT_EQ(result, IDOK) << c.name;
        EXPECT_EQ(Saved().EncFileOutputType, CSettings::kOriginalFolder) << c.name;
    }
}

}  // namespace
