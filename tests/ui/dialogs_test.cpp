// The password and output-folder dialogs as a user meets them: real windows made from the
// program's templates, typed into and clicked by a driver thread.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/overwrite_dialog_win32.h"
#include "dialog_runner.h"
#include "engine/container_queries.h"
#include "legacy/legacy_engine_api.h"
#include "res/dialog_ids.h"
#include "res/string_ids.h"
#include "settings/dialogs/output_folder_dialog_win32.h"
#include "settings/dialogs/password_dialogs_win32.h"
#include "settings/resource_string.h"
#include "support/container_files.h"
#include "window_driver.h"
#include "window_picture.h"

namespace {

using namespace UiTest;

// One application-password run: the stored comment in its ANSI and wide forms, the script, and the
// value DoModal must return.
struct AppPasswordCase {
    const char* name;
    std::string comment;
    std::u16string commentW;
    std::vector<Step> steps;
    INT_PTR result;
};

TEST(AppPasswordDialog, AcceptsOnlyTheStoredPasswordAndShowsTheComment) {
    const AppPasswordCase cases[] = {
        {"letter case counts, the typed text stays",
         "",
         u"",
         {Picture("app_password"), SetText(IDC_PASSWORD, u"secret"), Click(IDOK),
          ExpectBoxId(StringId::kWrongPassword, "message_wrong_password"), ExpectText(IDC_PASSWORD, u"secret"),
          SetText(IDC_PASSWORD, u"Secret"), Click(IDOK)},
         IDOK},
        {"empty password refused", "", u"", {Click(IDOK), ExpectBoxId(StringId::kWrongPassword), Click(IDCANCEL)}, IDCANCEL},
        {"no comment", "", u"", {Click(IDC_COMMENT_BUTTON), ExpectBoxId(StringId::kNoComment), Click(IDCANCEL)}, IDCANCEL},
        {"wide comment only",
         "",
         u"設定のコメント",
         {Click(IDC_COMMENT_BUTTON), ExpectBox(u"設定のコメント"), Click(IDCANCEL)},
         IDCANCEL},
        {"ANSI comment first",
         "\x83\x81\x83\x82",  // "メモ" in code page 932
         u"wide",
         {Click(IDC_COMMENT_BUTTON), ExpectBox(u"メモ"), Click(IDCANCEL)},
         IDCANCEL},
    };
    for (const AppPasswordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored password is "Secret", so the first case's "secret" is refused and only the
        // exact letter case gets IDOK.
        CAppPasswordDialog dialog("Secret", nullptr);
        // Both comment forms are set before the run; when both are filled, the last case expects
        // the ANSI one to be shown instead of the wide one.
        dialog.m_data.comment = c.comment;
        dialog.m_data.commentW = c.commentW;
        const RunOutcome outcome = RunDialog(dialog, IDC_PASSWORD, c.steps);
        // An empty failure means every step matched and the dialog closed.
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(outcome.result, c.result);
    }
}

// Each test gets one current-format and one legacy container, both locked with "pw" and opened
// through their own engines; these handles are what the unlock dialog checks passwords against.
class UnlockPasswordDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TestSupport::MakeCurrentContainer(folder.Join(u"current.lock"), folder.Join(u"a.txt"), u"pw"));
        ASSERT_TRUE(TestSupport::MakeLegacyContainer(folder.Join(u"legacy.lock"), folder.Join(u"b.txt"), "pw"));
        current = SLTDLibV2::OpenContainer(folder.Join(u"current.lock").c_str());
        // The legacy engine takes paths in the ANSI code page, so the wide path is converted
        // first.
        legacy = SLTDLibV1::OpenContainer(SLTDLibV1::AnsiCodePage::FromWide(folder.Join(u"legacy.lock")).c_str());
        // An ASSERT in SetUp keeps the test body from running with a null handle.
        ASSERT_NE(current, nullptr);
        ASSERT_NE(legacy, nullptr);
    }
    // TearDown runs before the fixture is destroyed, so both containers are closed before
    // TempFolder removes their files.
    void TearDown() override {
        SLTDLibV2::CloseContainer(current);
        SLTDLibV1::CloseContainer(legacy);
    }
    TestSupport::TempFolder folder;
    void* current = nullptr;
    void* legacy = nullptr;
};

TEST_F(UnlockPasswordDialogTest, ChecksThePasswordThroughTheContainersEngine) {
    struct Case {
        const char* name;
        bool legacyFormat;
        std::u16string commentW;
        std::vector<Step> steps;
        INT_PTR result;
        std::string password;
        std::u16string passwordW;
    };
    const Case cases[] = {
        {"current: wrong, then right",
         false,
         u"",
         {Picture("unlock_password"), SetText(IDC_UNLOCK_PASSWORD, u"PW"), Click(IDOK),
          ExpectBoxId(StringId::kWrongPassword), SetText(IDC_UNLOCK_PASSWORD, u"pw"), Click(IDOK)},
         IDOK,
         "pw",
         u"pw"},
        {"legacy: right at once", true, u"", {SetText(IDC_UNLOCK_PASSWORD, u"pw"), Click(IDOK)}, IDOK, "pw", u"pw"},
        {"legacy: wrong", true, u"", {SetText(IDC_UNLOCK_PASSWORD, u"p"), Click(IDOK), ExpectBoxId(StringId::kWrongPassword), Click(IDCANCEL)}, IDCANCEL, "p", u"p"},
        {"comment of the container",
         false,
         u"開けるにはいつもの合言葉",
         {Click(IDC_COMMENT_BUTTON), ExpectBox(u"開けるにはいつもの合言葉"), Click(IDCANCEL)},
         IDCANCEL,
         "",
         u""},
        {"no comment", true, u"", {Click(IDC_COMMENT_BUTTON), ExpectBoxId(StringId::kNoComment), Click(IDCANCEL)}, IDCANCEL, "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each dialog gets the handle and the matching engine's version, so the legacy cases check
        // through the legacy engine, and "PW" against "pw" shows letter case counts.
        CUnlockPasswordDialog dialog(c.legacyFormat ? legacy : current,
                                     c.legacyFormat ? SLTDLibV1::EngineVersion() : SLTDLibV2::EngineVersion(), nullptr);
        dialog.m_data.commentW = c.commentW;
        const RunOutcome outcome = RunDialog(dialog, IDC_UNLOCK_PASSWORD, c.steps);
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(outcome.result, c.result);
        // The typed password stays in m_data in both forms even when the run ends with Cancel, as
        // the wrong legacy case shows with "p"; the comment cases type nothing and leave both
        // empty.
        EXPECT_EQ(dialog.m_data.password, c.password);
        EXPECT_EQ(dialog.m_data.passwordW, c.passwordW);
    }
}

// The checks come in order: an empty password gives kPasswordRequired even when only the
// confirmation is filled, and only a non-empty password that differs from its confirmation gives
// kPasswordMismatch.
TEST(NewPasswordDialog, RequiresAPasswordThenAMatchingConfirmation) {
    // One character more than the edits keep; typing it in character by character leaves 63 in
    // each.
    const std::u16string sixtyFour(64, u'a');
    struct Case {
        const char* name;
        std::vector<Step> steps;
        INT_PTR result;
        std::u16string passwordW, commentW;
        std::string password;
    };
    const Case cases[] = {
        {"both empty: required, not mismatch",
         {Picture("new_password"), Click(IDOK), ExpectBoxId(StringId::kPasswordRequired, "message_password_required"),
          Click(IDCANCEL)},
         IDCANCEL, u"", u"", ""},
        {"confirmation only", {SetText(IDC_PASSWORD_CONFIRM, u"abc"), Click(IDOK), ExpectBoxId(StringId::kPasswordRequired), Click(IDCANCEL)}, IDCANCEL, u"", u"", ""},
        {"mismatch",
         {SetText(IDC_PASSWORD, u"abc"), SetText(IDC_PASSWORD_CONFIRM, u"abd"), Click(IDOK),
          ExpectBoxId(StringId::kPasswordMismatch, "message_password_mismatch"), ExpectText(IDC_PASSWORD, u"abc"),
          Click(IDCANCEL)},
         IDCANCEL, u"abc", u"", "abc"},
        {"63 characters at most",
         {TypeChars(IDC_PASSWORD, sixtyFour), TypeChars(IDC_PASSWORD_CONFIRM, sixtyFour),
          ExpectText(IDC_PASSWORD, sixtyFour.substr(0, 63)), ExpectText(IDC_PASSWORD_CONFIRM, sixtyFour.substr(0, 63)),
          Click(IDOK)},
         IDOK, sixtyFour.substr(0, 63), u"", std::string(63, 'a')},
        {"Japanese password and comment",
         {SetText(IDC_PASSWORD, u"合言葉"), SetText(IDC_PASSWORD_CONFIRM, u"合言葉"), SetText(IDC_COMMENT_EDIT, u"メモ"),
          Click(IDOK)},
         IDOK, u"合言葉", u"メモ", "\x8d\x87\x8c\xbe\x97\x74"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNewPasswordDialog dialog(nullptr);
        // IDC_PASSWORD also exists in the application-password dialog, so the confirmation edit is
        // the control that finds this dialog.
        const RunOutcome outcome = RunDialog(dialog, IDC_PASSWORD_CONFIRM, c.steps);
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(outcome.result, c.result);
        // In the mismatch case the typed password is kept although the run is cancelled; the
        // narrow field holds the code-page form of the wide one.
        EXPECT_EQ(dialog.m_data.passwordW, c.passwordW);
        EXPECT_EQ(dialog.m_data.password, c.password);
        EXPECT_EQ(dialog.m_data.commentW, c.commentW);
    }
}

TEST(OutputFolderDialog, RefusesAnEmptyFolderAndTakesTheBrowsersChoice) {
    struct Case {
        const char* name;
        bool wide;
        std::u16string initial;
        // A browse with no result must leave the edit's text as it was.
        std::optional<std::u16string> browsed;
        std::vector<Step> steps;
        INT_PTR result;
        std::u16string folderW;
    };
    const Case cases[] = {
        {"initial folder shown, emptied and refused",
         true, u"C:\\出力", std::nullopt,
         {Picture("output_folder"), ExpectText(IDC_OUTPUT_FOLDER, u"C:\\出力"), SetText(IDC_OUTPUT_FOLDER, u""),
          Click(IDOK), ExpectBoxId(StringId::kOutputFolderRequired, "message_output_required"), Click(IDCANCEL)},
         IDCANCEL, u""},
        {"browsed folder shown and accepted",
         true, u"C:\\start", u"C:\\chosen",
         {Click(IDC_BROWSE_FOLDER), ExpectText(IDC_OUTPUT_FOLDER, u"C:\\chosen"), Click(IDOK)},
         IDOK, u"C:\\chosen"},
        {"browser cancelled keeps the text",
         true, u"C:\\start", std::nullopt,
         {Click(IDC_BROWSE_FOLDER), ExpectText(IDC_OUTPUT_FOLDER, u"C:\\start"), Click(IDOK)},
         IDOK, u"C:\\start"},
        {"a folder that does not exist is accepted",
         true, u"", std::nullopt,
         {SetText(IDC_OUTPUT_FOLDER, u"Q:\\nowhere"), Click(IDOK)},
         IDOK, u"Q:\\nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND askedOwner = nullptr;
        std::u16string askedStart;
        // The callback runs when Browse is clicked: it records the owner and start folder it gets
        // and returns the case's browsed folder.
        COutputFolderDialog dialog(c.wide, nullptr, [&](HWND owner, const std::u16string& start) {
            askedOwner = owner;
            askedStart = start;
            return c.browsed;
        });
        dialog.m_data.folderW = c.initial;
        const RunOutcome outcome = RunDialog(dialog, IDC_OUTPUT_FOLDER, c.steps);
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(outcome.result, c.result);
        // The folder is compared only for accepted runs.
        if (c.result == IDOK) {
            EXPECT_EQ(dialog.m_data.folderW, c.folderW);
        }
        // askedOwner stays null unless Browse was clicked, so only those cases check that the
        // browser starts at the edit's text.
        if (askedOwner != nullptr) {
            EXPECT_EQ(askedStart, c.initial) << "the browser starts at the edit's text";
        }
    }
}

TEST(OutputFolderDialog, WorksInTheAnsiFormWhenTheCallerAsks) {
    // With false the dialog reads and writes the narrow m_data.folder.
    COutputFolderDialog dialog(false, nullptr, [](HWND, const std::u16string&) { return std::optional<std::u16string>(); });
    dialog.m_data.folder = "C:\\\x8f\x6f\x97\xcd";  // "C:\出力" in code page 932
    // The edit must show the code-page folder converted to wide text.
    const RunOutcome outcome = RunDialog(dialog, IDC_OUTPUT_FOLDER, {ExpectText(IDC_OUTPUT_FOLDER, u"C:\\出力"), Click(IDOK)});
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.result, IDOK);
    // Accepting without an edit gives back the very same code-page bytes.
    EXPECT_EQ(dialog.m_data.folder, "C:\\\x8f\x6f\x97\xcd");
}

// The text of the folder tree's selected item.
std::u16string SelectedFolderName(HWND tree) {
    // TVGN_CARET asks for the selected item; with none selected the name is empty.
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (item == nullptr) return {};
    wchar_t text[MAX_PATH] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    // Names of MAX_PATH characters or more come back cut to fit the buffer.
    query.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return U16(text);
}

// One run against the shell's own folder browser: titled with string 102, it opens at the
// folder in the edit (see below) and hands the chosen folder back to the edit.
TEST(OutputFolderDialog, TheShellFolderBrowserChoosesAFolder) {
    // A real folder with a Japanese name, so the browser can select it and the edit must carry the
    // non-ASCII path back.
    TestSupport::TempFolder folder;
    const std::u16string target = folder.Join(u"出力先");
    std::filesystem::create_directory(std::filesystem::path(target));
    const DWORD process = GetCurrentProcessId();
    // No browse callback is given, so Browse opens the shell's folder browser.
    COutputFolderDialog dialog(true, nullptr);
    dialog.m_data.folderW = target;
    const RunOutcome outcome = RunDialog(
        dialog, IDC_OUTPUT_FOLDER,
        {Click(IDC_BROWSE_FOLDER), Custom([&](HWND owner) {
             constexpr int kFolderTree = 0x3741;
             // The browser is any dialog window of this process, other than the owner, that has
             // the folder-tree control.
             HWND browser = WaitFor(
                 [&]() -> HWND {
                     for (HWND window : DialogWindows(process)) {
                         if (window != owner && GetDlgItem(window, kFolderTree) != nullptr) return window;
                     }
                     return nullptr;
                 },
                 "the folder browser");
             bool titled = false;
             // The browser's direct children are walked, and titled turns true once any of them
             // shows kBrowseFolderTitle.
             for (HWND child = GetWindow(browser, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                 titled = titled || TextOf(child) == LoadResourceStringW(StringId::kBrowseFolderTitle);
             }
             if (!titled) throw DriverError("the folder browser does not show string 102");
             // The browser is asked to open at the edit's folder. Wine sometimes fills its tree
             // only after that request, so the folder is selected again until it shows.
             HWND tree = GetDlgItem(browser, kFolderTree);
             // The path lives in a local so the pointer sent with BFFM_SETSELECTIONW stays valid
             // for the whole wait.
             const std::wstring path = W(target);
             WaitFor(
                 [&]() -> HWND {
                     // The selected tree item shows only the last part of the path, so that is
                     // what is compared.
                     if (SelectedFolderName(tree) == u"出力先") return tree;
                     SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
                     Sleep(200);
                     return nullptr;
                 },
                 "the folder to be selected");
             if (!SaveWindowPicture(browser, "folder_browser")) throw DriverError("picture folder_browser");
             // OK is posted, then the browser must close before the edit is read.
             PostMessageW(browser, WM_COMMAND, IDOK, 0);
             WaitUntilGone(browser);
         }),
         ExpectText(IDC_OUTPUT_FOLDER, target), Click(IDOK)});
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.result, IDOK);
    EXPECT_EQ(dialog.m_data.folderW, target);
}

// The order Tab walks through a dialog, from the control that has the focus when it opens.
std::vector<int> TabOrder(HWND dialog) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    // Focus is read from the dialog's own GUI thread, since the driver runs on another thread
    // where GetFocus would not see it.
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread);
    std::vector<int> order;
    HWND control = thread.hwndFocus;
    // The walk stops when it comes back to the first control, or after 16 entries if it never
    // does.
    while (control != nullptr && order.size() < 16) {
        order.push_back(GetDlgCtrlID(control));
        control = GetNextDlgTabItem(dialog, control, FALSE);
        if (control == thread.hwndFocus) break;
    }
    return order;
}

TEST(DialogLayout, FocusStartsInTheFirstEditAndTabFollowsTheLayout) {
    struct Case {
        const char* name;
        // A factory builds each dialog fresh inside the loop.
        std::function<std::unique_ptr<CDialog>()> make;
        int keyControl;
        std::vector<int> order;
    };
    // The unlock dialog gets a null container, as only its layout is read; the overwrite
    // question's order holds only buttons and starts at IDYES.
    const Case cases[] = {
        {"application password", [] { return std::make_unique<CAppPasswordDialog>("x", nullptr); }, IDC_PASSWORD,
         {IDC_PASSWORD, IDC_COMMENT_BUTTON, IDOK, IDCANCEL}},
        {"unlock password", [] { return std::make_unique<CUnlockPasswordDialog>(nullptr, kCurrentFormatCode, nullptr); },
         IDC_UNLOCK_PASSWORD, {IDC_UNLOCK_PASSWORD, IDC_COMMENT_BUTTON, IDOK, IDCANCEL}},
        {"new password", [] { return std::make_unique<CNewPasswordDialog>(nullptr); }, IDC_PASSWORD_CONFIRM,
         {IDC_PASSWORD, IDC_PASSWORD_CONFIRM, IDC_COMMENT_EDIT, IDOK, IDCANCEL}},
        {"output folder", [] { return std::make_unique<COutputFolderDialog>(true, nullptr); }, IDC_OUTPUT_FOLDER,
         {IDC_OUTPUT_FOLDER, IDC_BROWSE_FOLDER, IDOK, IDCANCEL}},
        {"overwrite question", [] { return std::make_unique<COverwriteDlg>(true, nullptr); }, IDC_OVERWRITE_QUESTION,
         {IDYES, IDNO, IDC_YES_TO_ALL, IDC_NO_TO_ALL, IDCANCEL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDialog> dialog = c.make();
        std::vector<int> order;
        std::vector<wchar_t> keys;
        // Tab order and access keys are read from the live dialog, then Cancel closes it.
        const RunOutcome outcome = RunDialog(*dialog, c.keyControl, {Custom([&](HWND window) {
                                                                          order = TabOrder(window);
                                                                          keys = AccessKeys(window);
                                                                      }),
                                                                      Click(IDCANCEL)});
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(order, c.order);
        // After sorting, std::unique returns end() only if no two neighbours are equal, that is,
        // no access key repeats.
        std::vector<wchar_t> unique = keys;
        std::sort(unique.begin(), unique.end());
        EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "an access key is used twice";
    }
}

}  // namespace
