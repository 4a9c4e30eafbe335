#include "cli/notify_session_base.h"

#include "cli/console.h"
#include "cli/report.h"
#include "engine/entry_name.h"
#include "engine/progress_records.h"
#include "platform/path_separator.h"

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

intptr_t NotifySessionBase::DamagedEntry(std::u16string_view entryPath) {
    if (Reply() != 0) return -1;
    m_damagedEntries.emplace_back(entryPath);
    return static_cast<intptr_t>(m_keepGoing ? SLTDLibV2::DamagedEntryAnswer::GoOn : SLTDLibV2::DamagedEntryAnswer::Fail);
}

void NotifySessionBase::StoringItem(std::u16string_view path) {
    m_progress.Item(path);
    const size_t separator = path.find_last_of(Platform::kPathSeparator);
    const std::u16string_view name = separator == std::u16string_view::npos ? path : path.substr(separator + 1);
    if (!SLTDLibV2::IsRestorableEntryName(name, SLTDLibV2::NameRules::kWindows)) m_unrestorableOnWindows.emplace_back(path);
}

void NotifySessionBase::WarnNamesWindowsCannotRestore() const {
    for (const std::u16string& path : m_unrestorableOnWindows) {
        ReportWarning(path, "this name cannot be restored on Windows");
    }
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
