/*
 * Turns the engine's reports during a decryption into updates of dialog 141. Progress reports move
 * the total and per-entry bars and labels, an overwrite question opens the overwrite dialog, and
 * the end report shows a failure message when the job failed. Records arrive as raw LPARAM
 * pointers whose layout depends on the engine, so each handler checks Engine().IsWide() before
 * casting to the current or legacy record. Replies go back to the engine as return values, with
 * CancelReply choosing between carrying on and stopping.
 */
#include "app/decrypt_progress_dialog_win32.h"

#include "app/overwrite_dialog_win32.h"
#include "engine/progress_records.h"
#include "legacy/legacy_notifier.h"
#include "res/dialog_ids.h"

namespace {

// Report types, numbered alike by both engines.
namespace Notify = SLTDLibV2::Notify;

}  // namespace

CDecryptProgressDlg::CDecryptProgressDlg(std::unique_ptr<CJobEngine> engine, HWND parent)
    : CProgressDialog(IDD_DECRYPT_PROGRESS, JobDirection::kDecrypt, std::move(engine), parent) {}

intptr_t CDecryptProgressDlg::OnReport(WPARAM type, LPARAM record) {
    // A null record is never read; the reply only carries the cancel state.
    if (record == 0) return CancelReply();
    if (type == Notify::kDecryptEnd) {
        // Nothing is deleted after a failed decryption.
        if (reinterpret_cast<const SLTDLibV2::JobEndRecord*>(record)->success == 0) ShowFailure();
        return 0;
    }
    // Handled before the progress filter so the question gets the dialog's answer instead of a
    // plain carry-on reply.
    if (type == Notify::kOverwriteQuestion) return AskOverwrite(record);
    // Reports other than progress (a damaged entry among them) are answered without reading
    // their records: 0 lets the engine go its usual way (a damaged entry fails the job), -1
    // stops it once Cancel was pressed.
    if (type != Notify::kDecryptBegin && type != Notify::kEntryBegin && type != Notify::kEntryProgress &&
        type != Notify::kEntryEnd) {
        return CancelReply();
    }
    // The two engines name the same fields differently, so each record is unpacked into one
    // HandleProgress call.
    if (Engine().IsWide()) {
        const auto& r = *reinterpret_cast<const SLTDLibV2::DecryptProgressRecord*>(record);
        return HandleProgress(type, r.containerPath, r.entryName, r.totalBytes, r.bytesDone, r.entrySize,
                              r.entryBytesDone);
    }
    const auto& r = *reinterpret_cast<const SLTDLibV1::LegacyProgressRecord*>(record);
    return HandleProgress(type, r.containerPath, r.itemPath, r.totalSize, r.totalDone, r.itemSize, r.itemDone);
}

template <class Text>
intptr_t CDecryptProgressDlg::HandleProgress(WPARAM type, Text container, Text entry, uint64_t total,
                                             uint64_t totalDone, uint64_t entrySize, uint64_t entryDone) {
    // Only kDecryptBegin resets the total bar, and every entry report refreshes it from the
    // counters. kEntryBegin resets the entry bar and shows the entry name, and kEntryEnd sets the
    // entry bar to 100.
    switch (type) {
    case Notify::kDecryptBegin:
        SetBarPosition(IDC_TOTAL_BAR, 0);
        SetLabel(IDC_TOTAL_LABEL, container);
        break;
    case Notify::kEntryBegin:
        SetBarPosition(IDC_ENTRY_BAR, 0);
        SetLabel(IDC_DECRYPT_ENTRY_LABEL, entry);
        UpdateBar(IDC_TOTAL_BAR, total, totalDone);
        break;
    case Notify::kEntryProgress:
        UpdateBar(IDC_ENTRY_BAR, entrySize, entryDone);
        UpdateBar(IDC_TOTAL_BAR, total, totalDone);
        break;
    case Notify::kEntryEnd:
        SetBarPosition(IDC_ENTRY_BAR, 100);
        UpdateBar(IDC_TOTAL_BAR, total, totalDone);
        break;
    default:
        break;
    }
    return CancelReply();
}

intptr_t CDecryptProgressDlg::AskOverwrite(LPARAM record) {
    // Cancel is checked both before and after the modal dialog, so a Cancel pressed at either time
    // stops the job with -1 instead of answering the question.
    if (CancelRequested()) return -1;
    COverwriteDlg question(Engine().IsWide(), m_hWnd);
    if (Engine().IsWide()) {
        const auto& r = *reinterpret_cast<const SLTDLibV2::OverwriteQuestionRecord*>(record);
        // A null destination path is shown as empty text rather than passed on.
        question.SetQuestion(r.destinationPath != nullptr ? r.destinationPath : u"", r.existing, r.stored);
    } else {
        const auto& r = *reinterpret_cast<const SLTDLibV1::LegacyOverwriteQuestion*>(record);
        question.SetQuestion(r.targetPath != nullptr ? r.targetPath : "", r.existing, r.stored);
    }
    const INT_PTR answer = question.DoModal();
    // Only answers 1 to 4 go back to the engine; a closed dialog or any other value becomes -1.
    if (CancelRequested() || answer < 1 || answer > 4) return -1;
    return answer;
}
