#pragma once
// Driving the settings sheet from a test: its pages by index, their buttons clicked as a user
// would (posted BM_CLICK, so a disabled button stays inert and check boxes toggle), and the
// state of their controls.
#include <windows.h>

#include <string>

namespace UiTest {

// The sheet's own buttons and tab control.
inline constexpr int kApplyButton = 0x3021;
inline constexpr int kSheetTabs = 0x3020;

// Makes page `index` current and returns its window.
HWND ShowPage(HWND sheet, int index);
// The index of the current page.
int CurrentPage(HWND sheet);
// Posts a mouse-like click to the control: nothing happens while it is disabled.
void PressButton(HWND dialog, int id);
// Selects a combo-box item and notifies the page as a user's choice does.
void ChooseItem(HWND page, int id, int item);
// Waits until posted actions have been handled by the sheet's thread.
void Settle(HWND sheet);

bool IsEnabled(HWND dialog, int id);
bool IsCheckedBox(HWND dialog, int id);
int SelectedItem(HWND dialog, int id);
// The tab texts of the sheet, joined with "|".
std::u16string TabTexts(HWND sheet);

}  // namespace UiTest
