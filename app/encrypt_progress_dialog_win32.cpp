#include "app/encrypt_progress_dialog_win32.h"

#include <commctrl.h>

#include <string_view>

#include "engine/progress_records.h"
#include "legacy/legacy_notifier.h"
#include "res/dialog_ids.h"

namespace {

// Report types: both engines number them alike; only the meaning of 4 and 5 differs.
namespace Notify = SLTDLibV2::Notify;
namespace LegacyNotify = SLTDLibV1::LegacyNotify;

}  // namespace

CEncryptProgressDlg::CEncryptProgressDlg(std::unique_ptr<CJobEngine> engine, HWND parent)
    : CProgressDialog(IDD_ENCRYPT_PROGRESS, JobDirection::kEncrypt, std::move(engine), parent) {}

intptr_t CEncryptProgressDlg::OnReport(WPARAM type, LPARAM record) {
    if (record == 0) return CancelReply();
    if (type == Notify::kEncryptEnd) {
        // The engines write a new container under a temporary name and rename it only when
        // it is complete, so a failed or stopped job has left nothing of its own at the
        // container path: whatever is there is the user's earlier file, and stays.
        if (reinterpret_cast<const SLTDLibV2::JobEndRecord*>(record)->success == 0) ShowFailure();
        return 0;
    }
    if (Engine().IsWide()) return HandleReport(type, *reinterpret_cast<const SLTDLibV2::EncryptProgressRecord*>(record));
    return HandleReport(type, *reinterpret_cast<const SLTDLibV1::LegacyProgressRecord*>(record));
}

// Both engines' records hold the same fields in the same order: container path, item path,
// overall total and done, item total and done.
template <class Record>
intptr_t CEncryptProgressDlg::HandleReport(WPARAM type, const Record& record) {
    const auto& [container, item, total, totalDone, itemSize, itemDone] = record;
    const bool wide = Engine().IsWide();
    switch (type) {
    case Notify::kEncryptBegin:
        SendDlgItemMessageW(m_hWnd, IDC_TOTAL_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        SetBarPosition(IDC_TOTAL_BAR, 0);
        SetLabel(IDC_TOTAL_LABEL, container);
        break;
    case Notify::kItemBegin:
        SendDlgItemMessageW(m_hWnd, IDC_ENTRY_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        SetBarPosition(IDC_ENTRY_BAR, 0);
        UpdateBar(IDC_TOTAL_BAR, total, totalDone);
        if (wide) UpdateBar(IDC_ENTRY_BAR, itemSize, itemDone);
        SetLabel(IDC_ENCRYPT_ENTRY_LABEL, item);
        break;
    case Notify::kItemProgress:
    case Notify::kItemEnd:
        // The current engine reports both counters with each; the legacy engine sends one
        // for the container and one for the item.
        if (wide || type == LegacyNotify::kTotalProgress) UpdateBar(IDC_TOTAL_BAR, total, totalDone);
        if (wide || type == LegacyNotify::kItemProgress) UpdateBar(IDC_ENTRY_BAR, itemSize, itemDone);
        break;
    default:
        break;
    }
    return CancelReply();
}
