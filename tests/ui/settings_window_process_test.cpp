// The one settings window across processes: Vaultrix2.exe started without arguments shows
// the sheet; a second start brings that sheet to the front and ends at once; OK in the sheet
// writes the settings file beside the program.
#include <gtest/gtest.h>

#include "platform/utf.h"
#include "program_process.h"
#include "res/dialog_ids.h"
#include "res/string_ids.h"
#include "settings/resource_string.h"
#include "settings/settings_file.h"
#include "sheet_driver.h"
#include "support/temp_folder.h"
#include "window_driver.h"

namespace {

using namespace UiTest;

constexpr DWORD kStartMilliseconds = 20000;
constexpr DWORD kEndMilliseconds = 15000;

TEST(SettingsWindowProcess, ASecondStartBringsTheSheetForwardAndEndsAndOkSaves) {
    TestSupport::TempFolder folder;
    ProgramCopy program(folder);
    const std::u16string settingsPath = folder.Join(u"Vaultrix2.dat");
    ProgramRun first(program.Path(), {});
    ASSERT_TRUE(first.Started());
    try {
        HWND sheet = WaitForDialogWith(first.ProcessId(), kSheetTabs, kStartMilliseconds);
        EXPECT_EQ(TextOf(sheet), LoadResourceStringW(StringId::kProductName));

        ForegroundWindow mine;
        PumpFor(200);
        ASSERT_EQ(GetForegroundWindow(), mine.Handle()) << "the test could not take the foreground";
        ShowWindow(sheet, SW_HIDE);

        ProgramRun second(program.Path(), {});
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.WaitForExit(kEndMilliseconds), 0u);
        EXPECT_TRUE(DialogWindows(second.ProcessId()).empty());

        const ULONGLONG deadline = GetTickCount64() + 5000;
        while (GetForegroundWindow() != sheet && GetTickCount64() < deadline) PumpFor(20);
        EXPECT_EQ(GetForegroundWindow(), sheet) << "the first sheet was not brought forward";
        EXPECT_TRUE(IsWindowVisible(sheet)) << "the hidden sheet is shown again";
        EXPECT_EQ(DialogWindows(first.ProcessId()).size(), 1u) << "one settings window";

        // No settings file existed: OK writes one even without a change.
        EXPECT_FALSE(TestSupport::Exists(settingsPath));
        PostClick(sheet, IDOK);
        EXPECT_EQ(first.WaitForExit(kEndMilliseconds), 0u);
        CSettings saved;
        SettingsFile::Load(settingsPath, saved);
        CSettings expected;
        expected.EncodeVertion = 2;
        EXPECT_EQ(saved, expected);
    } catch (const DriverError& error) {
        ADD_FAILURE() << error.what();
    }
}

}  // namespace
