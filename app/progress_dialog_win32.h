#pragma once
// What both progress dialogs share: a worker thread that registers the window with the job's
// engine, runs the command, polls every 10 ms until the engine is idle, clears the
// registration and posts the finished message; the reports the engine sends in between,
// answered through DWLP_MSGRESULT; two bars that move by one rule; Cancel, which only asks
// the engine to stop (the dialog closes when the worker has seen it idle); and the failure
// message, owned by the dialog.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <thread>

#include "app/job_engine.h"
#include "app/job_failure_text.h"
#include "framework/ui/dialog.h"

class CProgressDialog : public CDialog {
public:
    // The modal result is always 1.
    CProgressDialog(UINT templateId, JobDirection direction, std::unique_ptr<CJobEngine> engine, HWND parent);
    ~CProgressDialog() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { m_cancelRequested = true; }
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // One report of the job; the result is the reply to the engine.
    virtual intptr_t OnReport(WPARAM type, LPARAM record) = 0;

    // -1 once Cancel was pressed (the engine stops), 0 otherwise.
    intptr_t CancelReply() const { return m_cancelRequested ? -1 : 0; }
    // Moves a bar to the position for done of total, unless it is there already.
    void UpdateBar(int barId, uint64_t total, uint64_t done);
    void SetBarPosition(int barId, int position);
    // A label's text from a report (nullptr shows nothing).
    void SetLabel(int id, const char16_t* text);
    void SetLabel(int id, const char* text);
    // Shows the failure message for the engine's last result.
    void ShowFailure();

    CJobEngine& Engine() { return *m_engine; }
    bool CancelRequested() const { return m_cancelRequested; }

private:
    UINT ReportMessage() const;
    UINT FinishedMessage() const;
    void Work(HWND window);

    JobDirection m_direction;
    std::unique_ptr<CJobEngine> m_engine;
    std::thread m_worker;
    bool m_cancelRequested = false;
};
