/*
 * Adapts the legacy engine's notifications to NotifySessionBase. The constructor registers
 * OnNotify with this session as its context, and the destructor clears the registration, so
 * notifications reach Handle only while the session exists. Handle converts each record's 8-bit
 * paths to UTF-16 and passes progress, input warnings, overwrite questions, damaged entries and
 * the job's end to the base methods. Its return value goes back to the engine: the end
 * notifications return 0, and every other notification returns what Reply, Answer or DamagedEntry
 * gives.
 */
#include "cli/legacy_notify_session.h"

#include <string>

#include "cli/legacy_text.h"
#include "engine/mfcex/file_system.h"
#include "engine/progress_records.h"
#include "legacy/legacy_engine_api.h"
#include "legacy/legacy_notifier.h"

namespace Cli {
namespace {

// The message number the legacy engine's notifications carry in the Windows program.
constexpr uint32_t kLegacyNotifyMessage = 0x8001;

// The third argument is the notification type and the fourth is the record's address. The context
// is the session that was registered.
intptr_t OnNotify(void* context, uint32_t, uintptr_t type, intptr_t record) {
    return static_cast<LegacyNotifySession*>(context)->Handle(static_cast<uint32_t>(type),
                                                             reinterpret_cast<const void*>(record));
}

}  // namespace

LegacyNotifySession::LegacyNotifySession(bool showProgress, OverwriteResponder::Mode overwriteMode)
    : NotifySessionBase(showProgress, overwriteMode) {
    // The session must outlive the job. RunLegacyCommand keeps it in scope around runJob and the
    // reads of the result that follow.
    SLTDLibV1::SetNotifyCallback(&OnNotify, this, kLegacyNotifyMessage);
}

// Clearing the registration stops notifications from reaching a session that has been destroyed.
LegacyNotifySession::~LegacyNotifySession() { SLTDLibV1::ClearNotifyWindow(); }

intptr_t LegacyNotifySession::Handle(uint32_t type, const void* record) {
    namespace N = SLTDLibV1::LegacyNotify;
    switch (type) {
        // Both begin notifications set the total that later Update calls count toward.
        case N::kEncryptBegin:
        case N::kDecryptBegin: {
            // Encryption counts container bytes, decryption the stored files' bytes.
            m_progress.Begin(static_cast<const SLTDLibV1::LegacyProgressRecord*>(record)->totalSize);
            return Reply();
        }
        case N::kItemBegin:
        case N::kTotalProgress:
        case N::kItemProgress:
        case N::kEntryBegin:
        case N::kEntryProgress:
        case N::kEntryEnd: {
            auto* progress = static_cast<const SLTDLibV1::LegacyProgressRecord*>(record);
            // A kItemBegin path is an input being stored, and a kEntryBegin path is an entry being
            // restored. When the path is null the name is skipped, but FollowEntry and Update
            // still run.
            if (type == N::kItemBegin && progress->itemPath != nullptr) StoringItem(FromLegacyText(progress->itemPath));
            if (type == N::kEntryBegin && progress->itemPath != nullptr) m_progress.Item(FromLegacyText(progress->itemPath));
            FollowEntry(type);
            m_progress.Update(progress->totalDone);
            return Reply();
        }
        case N::kItemWarning: {
            auto* warned = static_cast<const SLTDLibV1::LegacyItemWarningRecord*>(record);
            if (warned->itemPath != nullptr) InputWarned(FromLegacyText(warned->itemPath), warned->warning);
            return Reply();
        }
        case N::kOverwriteQuestion: {
            auto* legacy = static_cast<const SLTDLibV1::LegacyOverwriteQuestion*>(record);
            // A null target becomes an empty path.
            const std::u16string target = legacy->targetPath != nullptr ? FromLegacyText(legacy->targetPath) : u"";
            SLTDLibV2::OverwriteQuestionRecord question;
            // The pointer refers to `target`, which lives until this case returns, which is after
            // Answer has used it.
            question.destinationPath = target.c_str();
            // The engine fills in the existing file only for "ask if older"; the question
            // shows it always.
            question.existing = legacy->existing;
            // Zero attributes together with a zero write time means the engine left the existing
            // file unfilled, so it is read from disk instead.
            if (question.existing.attributes == 0 && question.existing.lastWrite.Value() == 0) {
                SLTDLibV2::MFCEx::TryGetAttributeData(target, question.existing);
            }
            question.stored = legacy->stored;
            return Answer(question);
        }
        case N::kDamagedEntry: {
            const char* entryPath = static_cast<const SLTDLibV1::LegacyDamagedEntryRecord*>(record)->entryPath;
            // A null entry path is passed on as an empty name, and the value DamagedEntry returns
            // goes back to the engine.
            return DamagedEntry(entryPath != nullptr ? FromLegacyText(entryPath) : u"");
        }
        case N::kEncryptEnd:
        case N::kDecryptEnd:
            // Any nonzero success flag counts as success. These notifications return 0 instead of
            // Reply().
            End(static_cast<const SLTDLibV1::LegacyJobEndRecord*>(record)->success != 0);
            return 0;
        // Types not listed above still get the usual reply.
        default: return Reply();
    }
}

}  // namespace Cli
