#include "cli/notify_session_base.h"

#include "cli/console.h"
#include "engine/progress_records.h"

namespace Cli {

intptr_t NotifySessionBase::Reply() {
    if (CancelRequested()) m_cancelled = true;
    return m_cancelled ? -1 : 0;
}

intptr_t NotifySessionBase::Answer(const SLTDLibV2::OverwriteQuestionRecord& question) {
    if (Reply() != 0) return -1;
    const int32_t answer = m_responder.Answer(question, m_progress);
    if (answer < 1 || answer > 4) {
        m_cancelled = true;
        return -1;
    }
    return answer;
}

EngineOutcome NotifySessionBase::Settle(EngineOutcome outcome) const {
    if (m_cancelled && !outcome.Succeeded()) return EngineOutcome::Refusal(EngineCode::kCancelled);
    return outcome;
}

void NotifySessionBase::End(bool success) {
    if (success) {
        m_progress.Finish();
    } else {
        m_progress.Clear();
    }
}

}  // namespace Cli
