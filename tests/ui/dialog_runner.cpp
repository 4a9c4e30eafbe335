/*
 * Drives one dialog through a script of Steps. RunDialog hands the dialog's DoModal to RunModal,
 * which runs it on the calling thread while a driver thread runs Play. Play finds the dialog by
 * its key control, carries out each step in order, then waits for the window to go away, so every
 * script must end with a step that closes the dialog. Mismatches are thrown as DriverError, caught
 * on the driver thread and kept as the failure text.
 */
#include "dialog_runner.h"

#include <atomic>
#include <sstream>
#include <thread>

#include "platform/utf.h"
#include "settings/resource_string.h"
#include "window_driver.h"
#include "window_picture.h"

namespace UiTest {

namespace {

// Throws when a control or box shows something else than expected.
void RequireText(const std::u16string& shown, const std::u16string& expected, const std::string& where) {
    // Both texts are converted to UTF-8 so the thrown message can carry non-ASCII content.
    if (shown == expected) return;
    std::ostringstream what;
    what << where << " shows \"" << Platform::ToUtf8(shown) << "\", expected \"" << Platform::ToUtf8(expected) << "\"";
    throw DriverError(what.str());
}

void Require(bool condition, const char* what) {
    if (!condition) throw DriverError(what);
}

void AnswerBox(DWORD process, HWND dialog, const Step& step) {
    HWND box = WaitForMessageBox(process, dialog);
    RequireText(MessageBoxText(box), step.text, "the message box");
    // Every box must carry resource string 128 as its caption.
    RequireText(TextOf(box), LoadResourceStringW(128), "the message box caption");
    Require(GetWindow(box, GW_OWNER) == dialog, "message box not owned by the dialog");
    if (!step.picture.empty()) Require(SaveWindowPicture(box, step.picture), "a picture could not be taken");
    // Posting returns at once, so the driver never blocks inside the box's message loop;
    // WaitUntilGone keeps the next step from starting until the box has closed.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitUntilGone(box);
}

void Play(DWORD process, int keyControl, const std::vector<Step>& steps) {
    HWND dialog = WaitForDialogWith(process, keyControl);
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::kSetText:
            SetItemText(dialog, step.id, step.text);
            break;
        case Step::kTypeChars:
            TypeChars(dialog, step.id, step.text);
            break;
        case Step::kClick:
            PostClick(dialog, step.id);
            break;
        case Step::kExpectBox:
            AnswerBox(process, dialog, step);
            break;
        case Step::kExpectText: {
            // A click posted just before may still be on its way (and a read between its
            // length and its text can see half a change): read again until the text shows
            // what is expected or the wait runs out.
            const ULONGLONG deadline = GetTickCount64() + kWaitMilliseconds;
            std::u16string shown = ItemText(dialog, step.id);
            while (shown != step.text && GetTickCount64() < deadline) {
                Sleep(10);
                shown = ItemText(dialog, step.id);
            }
            RequireText(shown, step.text, "control " + std::to_string(step.id));
            break;
        }
        case Step::kPicture:
            Require(SaveWindowPicture(dialog, step.picture), "a picture could not be taken");
            break;
        case Step::kCustom:
            step.custom(dialog);
            break;
        }
    }
    // The script counts as played only once the dialog has closed.
    WaitUntilGone(dialog);
}

}  // namespace

// The braces follow Step's field order: kind, id, text, picture, custom; steps without a control
// use id 0.
Step SetText(int id, std::u16string text) { return {Step::kSetText, id, std::move(text), {}, {}}; }
Step TypeChars(int id, std::u16string text) { return {Step::kTypeChars, id, std::move(text), {}, {}}; }
Step Click(int id) { return {Step::kClick, id, {}, {}, {}}; }
Step ExpectBox(std::u16string text, std::string picture) {
    return {Step::kExpectBox, 0, std::move(text), std::move(picture), {}};
}
// The expected text is loaded from the string table when the step is built.
Step ExpectBoxId(unsigned stringId, std::string picture) {
    return ExpectBox(LoadResourceStringW(stringId), std::move(picture));
}
Step ExpectText(int id, std::u16string text) { return {Step::kExpectText, id, std::move(text), {}, {}}; }
Step Picture(std::string name) { return {Step::kPicture, 0, {}, std::move(name), {}}; }
Step Custom(std::function<void(HWND dialog)> action) { return {Step::kCustom, 0, {}, {}, std::move(action)}; }

INT_PTR RunModal(const std::function<INT_PTR()>& modal, const std::function<void(DWORD process)>& play,
                 std::string& failure) {
    const DWORD process = GetCurrentProcessId();
    std::atomic<bool> returned{false};
    // The lambda captures by reference; everything it touches lives until the join below.
    std::thread driver([&] {
        try {
            play(process);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        // After a clean play the thread just ends; after a failure it keeps cancelling every 50
        // ms, since a cancelled window can be followed by another, such as a message box, until
        // the modal call has returned.
        if (failure.empty()) return;
        while (!returned) {
            CancelAllWindows(process);
            Sleep(50);
        }
    });
    const INT_PTR result = modal();
    // returned is set only after the modal loop is over, which ends the cancel loop; the join then
    // also makes the driver's write to failure visible here.
    returned = true;
    driver.join();
    return result;
}

RunOutcome RunDialog(CDialog& dialog, int keyControl, const std::vector<Step>& steps) {
    RunOutcome outcome;
    outcome.result = RunModal([&] { return dialog.DoModal(); },
                              [&](DWORD process) { Play(process, keyControl, steps); }, outcome.failure);
    return outcome;
}

}  // namespace UiTest
