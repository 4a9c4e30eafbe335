/*
 * Runs one job on a worker thread while the dialog's thread shows its progress. The worker
 * registers the window for the engine's reports, runs the job, polls until the engine is idle,
 * unregisters and posts the finished message. The dialog joins the worker on that message and
 * ends. Reports go to the subclass's OnReport, and its answer goes back to the engine through
 * DWLP_MSGRESULT.
 */
#include "app/progress_dialog_win32.h"

#include <commctrl.h>

#include "app/progress_bar_rule.h"
#include "framework/ui/message_box.h"
#include "res/dialog_ids.h"

namespace {
// Messages of the progress dialogs: reports from the legacy engine and from the current
// engine (one number per direction), and the worker's "finished".
constexpr UINT kLegacyReport = WM_APP + 1;
constexpr UINT kCurrentEncryptReport = WM_APP + 2;
constexpr UINT kCurrentDecryptReport = WM_APP + 3;
constexpr UINT kEncryptFinished = WM_APP + 0x100;
constexpr UINT kDecryptFinished = WM_APP + 2;
constexpr DWORD kIdlePollMilliseconds = 10;
}  // namespace

CProgressDialog::CProgressDialog(UINT templateId, JobDirection direction, std::unique_ptr<CJobEngine> engine,
                                 HWND parent)
    : CDialog(templateId, parent), m_direction(direction), m_engine(std::move(engine)) {}

CProgressDialog::~CProgressDialog() {
    // The worker uses this object and its window, so the destructor waits for it before the
    // members are destroyed.
    if (m_worker.joinable()) m_worker.join();
}

// The legacy engine uses a single report message; the current engine uses one per direction.
UINT CProgressDialog::ReportMessage() const {
    if (!m_engine->IsWide()) return kLegacyReport;
    return m_direction == JobDirection::kEncrypt ? kCurrentEncryptReport : kCurrentDecryptReport;
}

UINT CProgressDialog::FinishedMessage() const {
    return m_direction == JobDirection::kEncrypt ? kEncryptFinished : kDecryptFinished;
}

BOOL CProgressDialog::OnInitDialog() {
    SendDlgItemMessageW(m_hWnd, IDC_TOTAL_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    // Only the total bar is reset here; the entry bar keeps whatever position the template gives
    // it.
    SendDlgItemMessageW(m_hWnd, IDC_TOTAL_BAR, PBM_SETPOS, 0, 0);
    SendDlgItemMessageW(m_hWnd, IDC_ENTRY_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    // Shown now: the job's first message may come before the dialog would show itself.
    ShowWindow(m_hWnd, SW_SHOW);
    // The worker gets the handle now, because the worker thread does not read m_hWnd.
    m_worker = std::thread(&CProgressDialog::Work, this, m_hWnd);
    return TRUE;
}

void CProgressDialog::Work(HWND window) {
    // Runs on the worker thread. Registering before RunJob means reports from the job's start
    // reach the window.
    m_engine->SetNotifyWindow(window, ReportMessage());
    m_engine->RunJob();
    while (m_engine->IsJobRunning()) Sleep(kIdlePollMilliseconds);
    // The registration is cleared before the finished message, so the engine does not report to a
    // dialog that is about to end.
    m_engine->ClearNotifyWindow();
    PostMessageW(window, FinishedMessage(), 0, 0);
}

INT_PTR CProgressDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == FinishedMessage() && m_worker.joinable()) {
        // The worker posts this message as its last step, so the join waits only for the thread to
        // return. Once joined, the thread is no longer joinable, and a repeated message falls
        // through to the later checks.
        m_worker.join();
        EndDialog(1);
        return TRUE;
    }
    if (message == ReportMessage()) {
        // A dialog procedure returns only TRUE or FALSE, so the reply to the engine goes into
        // DWLP_MSGRESULT.
        SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, static_cast<LONG_PTR>(OnReport(wParam, lParam)));
        return TRUE;
    }
    return CDialog::HandleMessage(message, wParam, lParam);
}

void CProgressDialog::SetBarPosition(int barId, int position) {
    // Reading the position first avoids a redundant set, and so a redraw, for each report that
    // leaves the bar where it is.
    if (static_cast<int>(SendDlgItemMessageW(m_hWnd, barId, PBM_GETPOS, 0, 0)) != position) {
        SendDlgItemMessageW(m_hWnd, barId, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    }
}

void CProgressDialog::UpdateBar(int barId, uint64_t total, uint64_t done) {
    // The unsigned counts are passed on as signed 64-bit values.
    SetBarPosition(barId, BarPosition(static_cast<int64_t>(total), static_cast<int64_t>(done)));
}

void CProgressDialog::ShowFailure() {
    int32_t result[2] = {0, 0};
    // The pair holds the result kind and code; both stay 0 if the engine fills nothing in.
    m_engine->GetLastResult(result);
    if (m_engine->IsWide()) {
        // The character type of the text follows the engine: UTF-16 for the current engine, ANSI
        // for the legacy one.
        ShowMessageW(m_hWnd, JobFailureText<char16_t>(m_direction, result[0], result[1], m_engine->LastResultTextW()));
    } else {
        ShowMessageA(m_hWnd, JobFailureText<char>(m_direction, result[0], result[1], m_engine->LastResultTextA()));
    }
}

void CProgressDialog::SetLabel(int id, const char16_t* text) {
    SetDlgItemTextW(m_hWnd, id, text != nullptr ? reinterpret_cast<const wchar_t*>(text) : L"");
}

void CProgressDialog::SetLabel(int id, const char* text) { SetDlgItemTextA(m_hWnd, id, text != nullptr ? text : ""); }
