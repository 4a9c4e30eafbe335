/*
 * Holds the state that one job's notifications build up and the answers sent back to the engine.
 * Reply latches a Ctrl-C into m_cancelled, and Answer and DamagedEntry call it first, so once a
 * cancel is seen every later answer is -1. Stored item names, input warnings, damaged entries and
 * folders in the way are collected as they arrive and reported only after the job, through
 * WarnNamesWindowsCannotRestore, WarnAboutInputs and Notes; Settle then turns a failure after our
 * cancel into a cancellation.
 */
#include "cli/notify_session_base.h"

#include "cli/console.h"
#include "cli/report.h"
#include "cli/text_format.h"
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
    // Reached only for a warning value outside the cases above.
    return "skipped";
}

// What makes a name one that Windows cannot hold, in a few words.
std::string WindowsNameProblemText(const SLTDLibV2::NameProblem& problem) {
    using SLTDLibV2::NameFault;
    switch (problem.fault) {
        case NameFault::kCharacter: {
            // A backslash gets its own reason; other characters are shown through PrintableText,
            // and those below 0x20 are called control characters.
            if (problem.character == u'\\') return "'\\' separates folders on Windows";
            const std::string character = PrintableText(std::u16string_view(&problem.character, 1));
            if (problem.character < 0x20) return "it has a control character (" + character + ")";
            return "'" + character + "' is not allowed in Windows file names";
        }
        case NameFault::kTrailingDotOrBlank: return "Windows drops a dot or blank at the end of a name";
        case NameFault::kDeviceName: return "Windows reserves it for a device";
        default: return "it is not a valid Windows file name";
    }
}

}  // namespace

intptr_t NotifySessionBase::Reply() {
    // The flag latches: after one CancelRequested, every later reply is -1 even if the request is
    // not seen again.
    if (CancelRequested()) m_cancelled = true;
    return m_cancelled ? -1 : 0;
}

intptr_t NotifySessionBase::Answer(const SLTDLibV2::OverwriteQuestionRecord& question) {
    if (Reply() != 0) return -1;
    // A folder at the destination is answered Skip without asking the responder, so it is not
    // counted in SkippedCount, and its path is kept for Notes.
    if (question.existing.IsDirectory()) {
        m_foldersInTheWay.emplace_back(question.destinationPath != nullptr ? question.destinationPath : u"");
        return static_cast<intptr_t>(SLTDLibV2::OverwriteAnswer::Skip);
    }
    const int32_t answer = m_responder.Answer(question, m_progress);
    // Anything but 1 to 4, the responder's -1 or a 0 alike, stops the job and latches the cancel,
    // so Settle reports the job as cancelled.
    if (answer < 1 || answer > 4) {
        m_cancelled = true;
        return -1;
    }
    return answer;
}

intptr_t NotifySessionBase::DamagedEntry(std::u16string_view entryPath) {
    if (Reply() != 0) return -1;
    // Recorded whether the answer is go on or fail; with fail it is the entry the job stopped at.
    m_damagedEntries.emplace_back(entryPath);
    return static_cast<intptr_t>(m_keepGoing ? SLTDLibV2::DamagedEntryAnswer::GoOn : SLTDLibV2::DamagedEntryAnswer::Fail);
}

void NotifySessionBase::FollowEntry(uint32_t type) {
    if (type == SLTDLibV2::Notify::kEntryBegin) m_withinEntry = true;
    if (type == SLTDLibV2::Notify::kEntryEnd) m_withinEntry = false;
}

void NotifySessionBase::StoringItem(std::u16string_view path) {
    m_progress.Item(path);
    // Only the name after the last separator is checked, e.g. docs/report. gives report.; a path
    // with no separator is checked whole.
    const size_t separator = path.find_last_of(Platform::kPathSeparator);
    const std::u16string_view name = separator == std::u16string_view::npos ? path : path.substr(separator + 1);
    const SLTDLibV2::NameProblem problem = SLTDLibV2::FindNameProblem(name, SLTDLibV2::NameRules::kWindows);
    if (problem.fault != SLTDLibV2::NameFault::kNone) m_unrestorableOnWindows.emplace_back(path, WindowsNameProblemText(problem));
}

void NotifySessionBase::WarnNamesWindowsCannotRestore() const {
    for (const auto& [path, problem] : m_unrestorableOnWindows) {
        ReportWarning(path, "this name cannot be restored on Windows: " + problem);
    }
}

void NotifySessionBase::InputWarned(std::u16string_view path, SLTDLibV2::ItemWarning warning) {
    m_inputWarnings.emplace_back(path, warning);
}

bool NotifySessionBase::WarnAboutInputs() const {
    for (const auto& [path, warning] : m_inputWarnings) ReportWarning(path, InputWarningText(warning));
    // The return value tells the caller that the job completed with warnings; the list itself is
    // only printed here.
    return !m_inputWarnings.empty();
}

EngineOutcome NotifySessionBase::Settle(EngineOutcome outcome) const {
    // A job that succeeded despite a late cancel keeps its success, and a failure without a cancel
    // from us keeps the engine's code.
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
