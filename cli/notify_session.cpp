/*
 * Connects one engine job to NotifySessionBase: construction registers OnNotify with this session
 * as its context, OnNotify passes each notification's type and record to Handle, and Handle casts
 * the record to the type that notification carries and turns it into base-class calls. The value
 * Handle returns is the engine's answer: mostly Reply's 0 or -1, an overwrite or damaged-entry
 * answer, or 0 at a job's end. The registration holds a raw pointer to the session, so the session
 * must stay alive until its destructor clears it.
 */
#include "cli/notify_session.h"

#include "engine/engine_api.h"
#include "engine/progress_records.h"

namespace Cli {
namespace {

// The message number is ours to choose; the callback target ignores it.
constexpr uint32_t kNotifyMessage = 0x8003;

// The context is the NotifySession that was given to SetNotifyCallback; the message number is not
// used.
intptr_t OnNotify(void* context, uint32_t, uintptr_t type, intptr_t record) {
    return static_cast<NotifySession*>(context)->Handle(static_cast<uint32_t>(type), reinterpret_cast<const void*>(record));
}

}  // namespace

NotifySession::NotifySession(bool showProgress, OverwriteResponder::Mode overwriteMode)
    : NotifySessionBase(showProgress, overwriteMode) {
    SLTDLibV2::SetNotifyCallback(&OnNotify, this, kNotifyMessage);
}

NotifySession::~NotifySession() { SLTDLibV2::ClearNotifyWindow(); }

intptr_t NotifySession::Handle(uint32_t type, const void* record) {
    using namespace SLTDLibV2;
    namespace N = SLTDLibV2::Notify;
    switch (type) {
        case N::kEncryptBegin: {
            auto* progress = static_cast<const EncryptProgressRecord*>(record);
            // The job's total size starts the progress line; later Update calls give the bytes
            // done against it.
            m_progress.Begin(progress->totalBytes);
            return Reply();
        }
        case N::kItemBegin:
        case N::kItemProgress:
        case N::kItemEnd: {
            auto* progress = static_cast<const EncryptProgressRecord*>(record);
            // Only an item's start with a path reaches StoringItem, which also checks the name for
            // Windows; progress and end notifications only move the byte count.
            if (type == N::kItemBegin && progress->itemPath != nullptr) StoringItem(progress->itemPath);
            m_progress.Update(progress->bytesDone);
            return Reply();
        }
        case N::kItemWarning: {
            auto* warned = static_cast<const ItemWarningRecord*>(record);
            if (warned->itemPath != nullptr) InputWarned(warned->itemPath, warned->warning);
            return Reply();
        }
        case N::kDecryptBegin: {
            auto* progress = static_cast<const DecryptProgressRecord*>(record);
            m_progress.Begin(progress->totalBytes);
            return Reply();
        }
        case N::kEntryBegin:
        case N::kEntryProgress:
        case N::kEntryEnd: {
            auto* progress = static_cast<const DecryptProgressRecord*>(record);
            if (type == N::kEntryBegin && progress->entryName != nullptr) m_progress.Item(progress->entryName);
            // Keeps m_withinEntry in step, so Notes can tell whether the job ended inside an
            // entry.
            FollowEntry(type);
            m_progress.Update(progress->bytesDone);
            return Reply();
        }
        case N::kOverwriteQuestion: return Answer(*static_cast<const OverwriteQuestionRecord*>(record));
        case N::kDamagedEntry: {
            const char16_t* entryPath = static_cast<const DamagedEntryRecord*>(record)->entryPath;
            // A null path is recorded as an empty one, so the entry is still counted among the
            // damaged ones.
            return DamagedEntry(entryPath != nullptr ? entryPath : u"");
        }
        case N::kEncryptEnd:
        case N::kDecryptEnd:
            // Both ends answer 0 even after a cancel; the success flag decides between finishing
            // and clearing the progress line.
            End(static_cast<const JobEndRecord*>(record)->success != 0);
            return 0;
        default: return Reply();
    }
}

}  // namespace Cli
