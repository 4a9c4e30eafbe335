#pragma once
// Fixtures for the job dialogs' window tests: a temporary folder with helpers for files, a
// scripted engine that sends the reports a test lists (from the dialog's worker thread, as
// the real engines do) and records the replies, and progress dialogs that record both bars'
// positions after every report they handle.
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/decrypt_progress_dialog_win32.h"
#include "app/encrypt_progress_dialog_win32.h"
#include "app/job_engine.h"
#include "res/dialog_ids.h"
#include "dialog_runner.h"
#include "support/temp_folder.h"
#include "window_driver.h"

namespace UiTest {

// One report to send: type and record address; with hold, the job then waits until the
// test calls Resume (so a picture can be taken mid-job).
struct ScriptedReport {
    WPARAM type;
    const void* record;
    bool hold = false;
};

class ScriptedEngine : public CJobEngine {
public:
    ScriptedEngine(bool wide, std::vector<ScriptedReport> reports, std::vector<intptr_t>& replies)
        : m_wide(wide), m_reports(std::move(reports)), m_replies(replies),
          m_resume(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~ScriptedEngine() override { CloseHandle(m_resume); }

    // Lets a held job go on.
    void Resume() { SetEvent(m_resume); }

    bool IsWide() const override { return m_wide; }
    bool SetNotifyWindow(void* window, uint32_t message) override {
        m_window = static_cast<HWND>(window);
        m_message = message;
        return true;
    }
    void RunJob() override {
        if (beforeReports) beforeReports();
        for (const ScriptedReport& report : m_reports) {
            m_replies.push_back(SendMessageW(m_window, m_message, report.type, reinterpret_cast<LPARAM>(report.record)));
            if (report.hold) WaitForSingleObject(m_resume, 2 * kWaitMilliseconds);
        }
    }
    bool IsJobRunning() override { return false; }
    void ClearNotifyWindow() override { m_window = nullptr; }
    void GetLastResult(int32_t result[2]) override {
        result[0] = lastResult[0];
        result[1] = lastResult[1];
    }
    std::u16string LastResultTextW() override { return lastTextW; }
    std::string LastResultTextA() override { return lastTextA; }

    // Runs on the worker thread before the first report (a test holds the job here).
    std::function<void()> beforeReports;
    int32_t lastResult[2] = {0, 0};
    std::u16string lastTextW;
    std::string lastTextA;

private:
    bool m_wide;
    std::vector<ScriptedReport> m_reports;
    std::vector<intptr_t>& m_replies;
    HANDLE m_resume;
    HWND m_window = nullptr;
    uint32_t m_message = 0;
};

// Both bars after one report.
struct BarSample {
    WPARAM type;
    int total;
    int entry;
    friend bool operator==(const BarSample&, const BarSample&) = default;
};

template <class Dialog>
class RecordingDialog : public Dialog {
public:
    using Dialog::Dialog;
    std::vector<BarSample> samples;

protected:
    intptr_t OnReport(WPARAM type, LPARAM record) override {
        const intptr_t reply = Dialog::OnReport(type, record);
        HWND window = this->GetSafeHwnd();
        samples.push_back({type, static_cast<int>(SendDlgItemMessageW(window, IDC_TOTAL_BAR, PBM_GETPOS, 0, 0)),
                           static_cast<int>(SendDlgItemMessageW(window, IDC_ENTRY_BAR, PBM_GETPOS, 0, 0))});
        return reply;
    }
};

using RecordingEncryptDialog = RecordingDialog<CEncryptProgressDlg>;
using RecordingDecryptDialog = RecordingDialog<CDecryptProgressDlg>;

// Runs a dialog that should close by itself with nothing to answer. Should a window wait
// for an answer instead, every window of the process is cancelled after the time-out and
// the outcome names the failure.
inline RunOutcome RunUnattended(CDialog& dialog) {
    HANDLE closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> timedOut{false};
    std::thread watchdog([&] {
        if (WaitForSingleObject(closed, 2 * kWaitMilliseconds) != WAIT_TIMEOUT) return;
        timedOut = true;
        while (WaitForSingleObject(closed, 50) == WAIT_TIMEOUT) CancelAllWindows(GetCurrentProcessId());
    });
    RunOutcome outcome;
    outcome.result = dialog.DoModal();
    SetEvent(closed);
    watchdog.join();
    CloseHandle(closed);
    if (timedOut) outcome.failure = "the dialog waited for an answer instead of closing by itself";
    return outcome;
}

}  // namespace UiTest
