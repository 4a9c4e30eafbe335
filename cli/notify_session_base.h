#pragma once
// What both engines' notification sessions share: the progress line, the overwrite answers,
// and the reply that turns a pressed Ctrl-C (or "cancel" at a question) into "stop the job".
// The sessions derive from it and translate their engine's records into these calls.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/engine_outcome.h"
#include "cli/overwrite_responder.h"
#include "cli/progress_display.h"
#include "engine/progress_records.h"

namespace Cli {

// What an extraction's notifications told beside the job's result.
struct ExtractionNotes {
    uint32_t kept = 0;  // existing files kept by a "no" answer
    // The entries whose stored contents the engine found damaged, by their paths in the
    // container: those left out, or the one the job stopped at.
    std::vector<std::u16string> damagedEntries;
    // Folders found where the container has a file to restore: the question whether to
    // overwrite them is answered "skip", since no answer could put the file there.
    std::vector<std::u16string> foldersInTheWay;
    // The job ended between an entry's start and its end (13 and 15, numbered alike by both
    // engines): it failed on that entry, not before the entries or after them.
    bool endedWithinEntry = false;
};

class NotifySessionBase {
public:
    NotifySessionBase(const NotifySessionBase&) = delete;
    NotifySessionBase& operator=(const NotifySessionBase&) = delete;

    // True when the job was stopped by our answer (Ctrl-C, or "cancel" at a question).
    bool CancelledByUs() const { return m_cancelled; }
    // The job's outcome as the user sees it: a job that failed after we answered "cancel"
    // was cancelled (1, 12), whatever the engine met on its way out.
    EngineOutcome Settle(EngineOutcome outcome) const;
    const OverwriteResponder& Responder() const { return m_responder; }
    // Lets an extraction go on past entries whose stored contents are damaged (each is left
    // out and remembered) instead of stopping at the first.
    void KeepGoingPastDamagedEntries() { m_keepGoing = true; }
    // What the session learnt during an extraction beside the job's result.
    ExtractionNotes Notes() const {
        return {m_responder.SkippedCount(), m_damagedEntries, m_foldersInTheWay, m_withinEntry};
    }
    // Warns, naming each and saying what is wrong with its name, about the stored items whose
    // names a Windows system could not restore (reserved characters, trailing dots or blanks,
    // device names, ...).
    void WarnNamesWindowsCannotRestore() const;
    // Warns, naming each, about the inputs the engine left out or stored while they
    // changed; true when there was any (the job then completed with warnings).
    bool WarnAboutInputs() const;

protected:
    NotifySessionBase(bool showProgress, OverwriteResponder::Mode overwriteMode)
        : m_progress(showProgress), m_responder(overwriteMode) {}
    ~NotifySessionBase() { m_progress.Clear(); }

    // The answer to a progress notification: -1 (stop) once a cancel was asked for, else 0.
    intptr_t Reply();
    // The answer to an overwrite question: 1 to 4, or -1 to stop the job. A folder in the way
    // is skipped without asking and remembered.
    intptr_t Answer(const SLTDLibV2::OverwriteQuestionRecord& question);
    // The answer to the damaged-entry notification: go on (1) with KeepGoingPastDamagedEntries,
    // else fail (0); -1 once a cancel was asked for.
    intptr_t DamagedEntry(std::u16string_view entryPath);
    // Follows an extraction's entry notifications (13 starts an entry, 15 ends it).
    void FollowEntry(uint32_t type);
    // Completes or clears the progress line at the end of the job.
    void End(bool success);
    // An item about to be stored in a container: shown on the progress line, and kept for
    // the warning when its name could not be restored on Windows.
    void StoringItem(std::u16string_view path);
    // An input the engine left out, or stored while it changed: kept for WarnAboutInputs.
    void InputWarned(std::u16string_view path, SLTDLibV2::ItemWarning warning);

    ProgressDisplay m_progress;

private:
    OverwriteResponder m_responder;
    bool m_cancelled = false;
    bool m_keepGoing = false;
    bool m_withinEntry = false;
    // Paths with what makes their names unrestorable on Windows.
    std::vector<std::pair<std::u16string, std::string>> m_unrestorableOnWindows;
    std::vector<std::u16string> m_damagedEntries;
    std::vector<std::u16string> m_foldersInTheWay;
    std::vector<std::pair<std::u16string, SLTDLibV2::ItemWarning>> m_inputWarnings;
};

}  // namespace Cli
