#pragma once
// Dialog 141: the progress of one decryption job, on either engine, with the overwrite
// question asked in between.
#include "app/progress_dialog_win32.h"

class CDecryptProgressDlg : public CProgressDialog {
public:
    CDecryptProgressDlg(std::unique_ptr<CJobEngine> engine, HWND parent);

protected:
    intptr_t OnReport(WPARAM type, LPARAM record) override;

private:
    // Progress of the entries: container name, shown entry name, the four counters.
    template <class Text>
    intptr_t HandleProgress(WPARAM type, Text container, Text entry, uint64_t total, uint64_t totalDone,
                            uint64_t entrySize, uint64_t entryDone);
    intptr_t AskOverwrite(LPARAM record);
};
