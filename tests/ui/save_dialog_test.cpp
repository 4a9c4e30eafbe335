// The save dialog for a new container, against the system's own dialog: opened on the
// proposed folder and name, centred, answered by typing a name, cancelled.
#include <gtest/gtest.h>

#include <thread>

#include "app/save_file_dialog_win32.h"
#include "legacy/ansi_code_page.h"
#include "platform/code_page.h"
#include "platform/utf.h"
#include "support/temp_folder.h"
#include "window_driver.h"

namespace {

using namespace UiTest;

// The file-name field of the system's save dialog.
constexpr int kFileNameField = 0x47c;

// One run of the dialog: which entry point to call (the code-page one when `ansi` is set), what to
// type, and whether a path should come back.
struct SaveCase {
    const char* name;
    bool ansi;
    std::u16string typed;  // empty: cancel
    bool expectPath;
};

// Each case needs two threads: the driver thread finds the dialog and answers it, while this
// thread stays blocked in the AskSavePath call until the dialog closes.
TEST(SaveDialog, OpensOnTheProposedPathCentredAndReturnsTheChoice) {
    TestSupport::TempFolder folder;
    const std::u16string proposed = folder.Join(u"写真.lock");
    const SaveCase cases[] = {
        {"typed name", false, u"別名.lock", true},
        {"cancelled", false, u"", false},
        {"typed name, ANSI dialog", true, u"別名.lock", true},
    };
    for (const SaveCase& c : cases) {
        std::string failure;
        std::thread driver([&] {
            try {
                HWND dialog = WaitForDialogWith(GetCurrentProcessId(), kFileNameField);
                // The field shows only the proposed file name, without the temp folder, although
                // the full path was passed in.
                if (ItemText(dialog, kFileNameField) != u"写真.lock") {
                    failure = "initial name " + Platform::ToUtf8(ItemText(dialog, kFileNameField));
                }
                RECT rect{}, work{};
                GetWindowRect(dialog, &rect);
                SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
                // The offset is between the two centres. For example, a dialog spanning 300..700
                // has centre 500, and a work area of 0..1000 has centre 500, so dx = 0. Integer
                // halving can drop one pixel, so up to 2 pixels is accepted.
                const int dx = (rect.left + rect.right) / 2 - (work.left + work.right) / 2;
                const int dy = (rect.top + rect.bottom) / 2 - (work.top + work.bottom) / 2;
                if (std::abs(dx) > 2 || std::abs(dy) > 2) failure = "off centre by " + std::to_string(dx) + "," + std::to_string(dy);
                if (c.typed.empty()) {
                    PostClick(dialog, IDCANCEL);
                } else {
                    SetItemText(dialog, kFileNameField, c.typed);
                    PostClick(dialog, IDOK);
                }
                WaitUntilGone(dialog);
            } catch (const std::exception& error) {
                failure = error.what();
                // Closing every window of the process lets the blocked AskSavePath call return, so
                // join below cannot wait forever after a driver error.
                CancelAllWindows(GetCurrentProcessId());
            }
        });
        std::optional<std::u16string> chosen;
        if (c.ansi) {
            using namespace SLTDLibV1::AnsiCodePage;
            // The proposed path goes in as code-page text and the answer comes back through the
            // same code page. A result that does not convert becomes a placeholder that cannot
            // match the expected path.
            const std::optional<std::string> chosenA = AskSavePathA(FromWide(proposed));
            if (chosenA) chosen = Platform::CodePageToUtf16(Platform::CodePage::kAnsi, *chosenA).value_or(u"<not code page text>");
        } else {
            chosen = AskSavePathW(proposed);
        }
        // Join before reading `failure`, so every write the driver made to it is seen here.
        driver.join();
        EXPECT_EQ(failure, "") << c.name;
        ASSERT_EQ(chosen.has_value(), c.expectPath) << c.name;
        if (chosen) {
            // The expected path joins the typed name onto the temp folder, so the dialog must also
            // have stayed in the proposed folder. Comparing as UTF-8 makes gtest print readable
            // paths on a mismatch.
            EXPECT_EQ(Platform::ToUtf8(*chosen), Platform::ToUtf8(folder.Join(c.typed))) << c.name;
        }
    }
}

}  // namespace
