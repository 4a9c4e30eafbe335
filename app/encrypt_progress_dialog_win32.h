#pragma once
// Dialog 139: the progress of one encryption job, on either engine.
#include "app/progress_dialog_win32.h"

class CEncryptProgressDlg : public CProgressDialog {
public:
    CEncryptProgressDlg(std::unique_ptr<CJobEngine> engine, HWND parent);

protected:
    intptr_t OnReport(WPARAM type, LPARAM record) override;

private:
    template <class Record>
    intptr_t HandleReport(WPARAM type, const Record& record);
};
