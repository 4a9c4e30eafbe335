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
// A window of the thread that runs the sheet, through which the driver thread learns that
// everything it posted before has been handled: posted messages of one thread are taken in
// the order they were posted, whatever window they are for.
class QueueMarker {
public:
    // Made on the thread whose queue is to be followed.
    QueueMarker();
    ~QueueMarker();
    QueueMarker(const QueueMarker&) = delete;
    QueueMarker& operator=(const QueueMarker&) = delete;

    // From the driver thread: waits until the actions posted so far have been handled.
    void Settle();

private:
    static LRESULT CALLBACK MarkerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_window;
    volatile LONG m_handled = 0;
};

bool IsEnabled(HWND dialog, int id);
bool IsCheckedBox(HWND dialog, int id);
int SelectedItem(HWND dialog, int id);
// The tab texts of the sheet, joined with "|".
std::u16string TabTexts(HWND sheet);

}  // namespace UiTest
