#include "cli/notify_session_base.h"

#include "cli/console.h"
#include "cli/report.h"
#include "engine/entry_name.h"
#include "engine/progress_records.h"
#include "platform/path_separator.h"

namespace Cli {
namespace {

std::string_view InputWarningText(SLTDLibV2::ItemWarning warning) {
    using SLTDLibV2::ItemWarning;
    switch (warning) {
        case ItemWarning::kFifo: return "skipped: a FIFO (named pipe), not a regular file";
        case ItemWarning::kSocket: return "skipped: a socket, not a regular file";
        case ItemWarning::kDevice: return "skipped: a device, not a regular file";
        case ItemWarning::kDanglingLink: return "skipped: a symbolic link whose target cannot be found";
        case ItemWarning::kLinkLoop: return "skipped: a link to a folder that contains it (the walk would never end)";
        case ItemWarning::kKernelFileSystem:
            return "skipped: a kernel interface (proc, sysfs, ...), whose sizes say nothing of its contents";
        case ItemWarning::kChangedWhileRead:
            return "changed while it was read: the stored copy keeps the size it had when the job began "
                   "and may mix old and new contents";
    }
    return "skipped";
}

}  // namespace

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

void NotifySessionBase::InputWarned(std::u16string_view path, SLTDLibV2::ItemWarning warning) {
    m_inputWarnings.emplace_back(path, warning);
}

bool NotifySessionBase::WarnAboutInputs() const {
    for (const auto& [path, warning] : m_inputWarnings) ReportWarning(path, InputWarningText(warning));
    return !m_inputWarnings.empty();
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
