#include "cli/legacy_jobs.h"

#include <optional>
#include <string>

#include "cli/legacy_notify_session.h"
#include "cli/legacy_text.h"
#include "legacy/ansi_code_page.h"
#include "legacy/legacy_engine_api.h"

namespace Cli {
namespace {

constexpr std::string_view kRenameHint = "rename it, or leave out --legacy to write the current format, which holds any name";
constexpr std::string_view kRetypeHint = "use only code page 932 characters, or leave out --legacy to write the current format";

bool HasLegacyForm(std::u16string_view text) {
    std::optional<std::string> ansi = ToLegacyText(text);
    if (ansi) WipeString(*ansi);
    return ansi.has_value();
}

// Runs the command on the legacy engine; an extraction passes `notes` (and may keep going past
// damaged entries); a creation passes `inputsWarned`, set when inputs were left out or changed
// while they were read.
EngineOutcome RunLegacyCommand(const SecretText& command, bool showProgress, OverwriteResponder::Mode answers,
                               ExtractionNotes* notes, bool keepGoing = false, bool* inputsWarned = nullptr,
                               int32_t (*runJob)(const char*) = &SLTDLibV1::RunJob) {
    std::string ansi = SLTDLibV1::AnsiCodePage::FromWide(command.view());
    EngineOutcome outcome;
    {
        LegacyNotifySession session(showProgress, answers);
        if (keepGoing) session.KeepGoingPastDamagedEntries();
        runJob(ansi.c_str());
        WipeString(ansi);
        outcome = LastLegacyOutcome();
        outcome = session.Settle(outcome);
        if (outcome.Succeeded()) {
            session.WarnNamesWindowsCannotRestore();
            const bool warned = session.WarnAboutInputs();
            if (inputsWarned != nullptr) *inputsWarned = warned;
        }
        if (notes != nullptr) *notes = session.Notes();
    }
    return outcome;
}

}  // namespace

ExitStatus CreateLegacyContainer(const CreateJob& job, bool showProgress) {
    // The engine stops at the first name it cannot hold without naming it; the paths given
    // here are checked first so that the message can name the one at fault.
    if (!HasLegacyForm(job.containerPath)) return ReportNotLegacyText(job.containerPath, "the container's path", kRenameHint);
    for (const auto& input : job.inputPaths) {
        if (!HasLegacyForm(input)) return ReportNotLegacyText(input, "this path", kRenameHint);
    }
    if (job.password != nullptr && !HasLegacyForm(job.password->view())) {
        return ReportNotLegacyText({}, "the password", kRetypeHint);
    }
    if (!HasLegacyForm(job.comment)) return ReportNotLegacyText({}, "the comment", kRetypeHint);

    // The engine writes under a temporary name and moves the container onto its path only
    // when the job succeeds; without --force never over a file that appeared meanwhile.
    bool inputsWarned = false;
    EngineOutcome outcome =
        RunLegacyCommand(ComposeCreateCommand(job), showProgress, OverwriteResponder::Mode::kSkip, nullptr, false,
                         &inputsWarned,
                         job.replaceExisting ? &SLTDLibV1::RunJob : &SLTDLibV1::RunJobKeepingExisting);
    if (outcome.Succeeded()) return inputsWarned ? ExitStatus::kWarnings : ExitStatus::kOk;
    return ReportOutcome(outcome, job.containerPath, Activity::kCreate);
}

EngineOutcome ExtractLegacyContainer(const ExtractJob& job, bool showProgress, OverwriteResponder::Mode answers,
                                     bool keepGoing, ExtractionNotes& notes) {
    return RunLegacyCommand(ComposeExtractCommand(job), showProgress, answers, &notes, keepGoing);
}

EngineOutcome RunLegacyRawJob(const SecretText& command, bool showProgress, OverwriteResponder::Mode answers) {
    return RunLegacyCommand(command, showProgress, answers, nullptr);
}

}  // namespace Cli
