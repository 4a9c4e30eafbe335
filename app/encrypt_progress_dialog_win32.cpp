#include "app/encrypt_progress_dialog_win32.h"

#include <commctrl.h>

#include <string_view>

#include "engine/progress_records.h"
#include "legacy/legacy_notifier.h"
#include "res/dialog_ids.h"

namespace {

// Report types, the same for both engines.
constexpr WPARAM kBegin = 1;
constexpr WPARAM kEnd = 2;
constexpr WPARAM kItemBegin = 3;
constexpr WPARAM kProgress4 = 4;
constexpr WPARAM kProgress5 = 5;

}  // namespace

CEncryptProgressDlg::CEncryptProgressDlg(std::unique_ptr<CJobEngine> engine, HWND parent)
    : CProgressDialog(IDD_ENCRYPT_PROGRESS, JobDirection::kEncrypt, std::move(engine), parent) {}

intptr_t CEncryptProgressDlg::OnReport(WPARAM type, LPARAM record) {
    if (record == 0) return CancelReply();
    if (type == kEnd) {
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
    case kBegin:
        SendDlgItemMessageW(m_hWnd, IDC_TOTAL_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        SetBarPosition(IDC_TOTAL_BAR, 0);
        SetLabel(IDC_TOTAL_LABEL, container);
        break;
    case kItemBegin:
        SendDlgItemMessageW(m_hWnd, IDC_ENTRY_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        SetBarPosition(IDC_ENTRY_BAR, 0);
        UpdateBar(IDC_TOTAL_BAR, total, totalDone);
        if (wide) UpdateBar(IDC_ENTRY_BAR, itemSize, itemDone);
        SetLabel(IDC_ENCRYPT_ENTRY_LABEL, item);
        break;
    case kProgress4:
    case kProgress5:
        // The current engine reports both counters with each; the legacy engine sends 4 for
        // the container and 5 for the item.
        if (wide || type == kProgress4) UpdateBar(IDC_TOTAL_BAR, total, totalDone);
        if (wide || type == kProgress5) UpdateBar(IDC_ENTRY_BAR, itemSize, itemDone);
        break;
    default:
        break;
    }
    return CancelReply();
}
