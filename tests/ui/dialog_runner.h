#pragma once
// Runs one of our dialogs modally on the test's main thread while a driver thread plays a
// script of steps against it: type, click, expect a message box, read a control, take a
// picture. A step that fails ends the script, and every window of the process is then
// cancelled until the dialog has returned, so a failing case never hangs.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/ui/dialog.h"

namespace UiTest {

struct Step {
    enum Kind { kSetText, kTypeChars, kClick, kExpectBox, kExpectText, kPicture, kCustom } kind;
    int id = 0;
    std::u16string text;
    std::string picture;  // kPicture, and kExpectBox: name of the picture to take
    std::function<void(HWND dialog)> custom;
};

Step SetText(int id, std::u16string text);
Step TypeChars(int id, std::u16string text);
Step Click(int id);
// A message box owned by the dialog, captioned with the product name, showing this text; it
// is answered with OK.
Step ExpectBox(std::u16string text, std::string picture = {});
Step ExpectBoxId(unsigned stringId, std::string picture = {});
Step ExpectText(int id, std::u16string text);
Step Picture(std::string name);
Step Custom(std::function<void(HWND dialog)> action);

struct RunOutcome {
    INT_PTR result = 0;
    std::string failure;  // empty when every step passed and the dialog closed
};

// Runs `modal` on this thread while `play` drives its windows from another; when `play`
// throws, its message goes to `failure` and every window of the process is cancelled until
// `modal` has returned. Returns what `modal` returned.
INT_PTR RunModal(const std::function<INT_PTR()>& modal, const std::function<void(DWORD process)>& play,
                 std::string& failure);

// `keyControl` is a control only this dialog has, by which the driver finds its window.
RunOutcome RunDialog(CDialog& dialog, int keyControl, const std::vector<Step>& steps);

}  // namespace UiTest
