// vaultrix extract: restores one or more containers into an output folder.
#include <filesystem>
#include <system_error>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/container_access.h"
#include "cli/engine_outcome.h"
#include "cli/extraction_problems.h"
#include "cli/job_composer.h"
#include "cli/legacy_jobs.h"
#include "cli/legacy_text.h"
#include "cli/notify_session.h"
#include "cli/report.h"
#include "engine/engine_api.h"
#include "platform/utf.h"
#include "platform/os_error.h"

namespace Cli {
namespace {

namespace Option {
// These ids start at 10, above the common quiet and help ids 1 and 2.
constexpr int kOutput = 10;
constexpr int kIntoOutput = 11;
constexpr int kSubfolder = 12;
constexpr int kSubfolderUnlessSingle = 13;
constexpr int kExisting = 14;
constexpr int kOverwrite = 15;
constexpr int kSkipExisting = 16;
constexpr int kIdentity = 17;
constexpr int kKeepGoing = 18;
}  // namespace Option

// WithPasswordOptions puts quiet, help and the three password rows first, so this table has 14
// rows. Only output and existing take a value.
constexpr auto kOptions = WithPasswordOptions({
    {u"output", u'o', true, Option::kOutput},
    {u"into-output", 0, false, Option::kIntoOutput},
    {u"subfolder", 0, false, Option::kSubfolder},
    {u"subfolder-unless-single-folder", 0, false, Option::kSubfolderUnlessSingle},
    {u"existing", 0, true, Option::kExisting},
    {u"overwrite", 0, false, Option::kOverwrite},
    {u"skip-existing", u'n', false, Option::kSkipExisting},
    {u"identity", 0, false, Option::kIdentity},
    {u"keep-going", 0, false, Option::kKeepGoing},
});

// ReadSettings builds these once from the command line. ExtractOne then reads them for every
// container, so each container is restored the same way.
struct ExtractSettings {
    std::u16string outputFolder;
    OverwritePolicy overwrite = OverwritePolicy::kAsk;
    FolderRule folders = FolderRule::kSubfolderUnlessSingleFolder;
    // The policy above goes into each job. This mode tells the notification session, or the legacy
    // runner, how to answer the questions raised under it.
    OverwriteResponder::Mode answers = OverwriteResponder::Mode::kSkip;
    bool showProgress = false;
    bool quiet = false;
    bool keepGoing = false;  // restore the other entries past damaged ones
};

// Returns false with the error text set at the first conflict or bad value. The settings may be
// partly filled at that point.
bool ReadSettings(const ParsedArguments& parsed, ExtractSettings& settings, std::string& error) {
    size_t folderRules = parsed.Count(Option::kIntoOutput) + parsed.Count(Option::kSubfolder) +
                         parsed.Count(Option::kSubfolderUnlessSingle);
    // A second folder rule is refused rather than letting the later one win.
    if (folderRules > 1) {
        error = "give only one of --into-output, --subfolder and --subfolder-unless-single-folder";
        return false;
    }
    // Without either flag, the default kSubfolderUnlessSingleFolder stays. The
    // --subfolder-unless-single-folder flag only names that default.
    if (parsed.Has(Option::kIntoOutput)) settings.folders = FolderRule::kIntoOutput;
    if (parsed.Has(Option::kSubfolder)) settings.folders = FolderRule::kSubfolder;

    // Each Has counts as 0 or 1. For example, --existing ask together with --overwrite sums to 2
    // and is refused.
    if (parsed.Has(Option::kExisting) + parsed.Has(Option::kOverwrite) + parsed.Has(Option::kSkipExisting) > 1) {
        error = "give only one of --existing, --overwrite and --skip-existing";
        return false;
    }
    // Matching is exact and case-sensitive, so "Overwrite" is rejected.
    if (const ParsedOption* existing = parsed.Last(Option::kExisting)) {
        if (existing->value == u"ask") {
            settings.overwrite = OverwritePolicy::kAsk;
        } else if (existing->value == u"overwrite") {
            settings.overwrite = OverwritePolicy::kOverwrite;
        } else if (existing->value == u"ask-if-older") {
            settings.overwrite = OverwritePolicy::kAskIfStoredOlder;
        } else {
            error = "--existing takes ask, overwrite or ask-if-older, not '" + Platform::ToUtf8(existing->value) + "'";
            return false;
        }
    }
    // This can only take effect when --existing was absent, because of the check above.
    if (parsed.Has(Option::kOverwrite)) settings.overwrite = OverwritePolicy::kOverwrite;
    // Questions are asked on a terminal; elsewhere, and with --skip-existing, existing files stay.
    settings.answers = CanAskQuestions() && !parsed.Has(Option::kSkipExisting) ? OverwriteResponder::Mode::kAsk
                                                                              : OverwriteResponder::Mode::kSkip;

    // With no -o, the output goes to the current folder, made absolute below.
    std::u16string output = u".";
    if (const ParsedOption* option = parsed.Last(Option::kOutput)) output = option->value;
    // An explicit empty -o "" is an error, not the current folder.
    if (output.empty()) {
        error = "the output folder is empty";
        return false;
    }
    settings.outputFolder = AbsolutePath(output);
    settings.quiet = parsed.Has(CommonOption::kQuiet);
    settings.keepGoing = parsed.Has(Option::kKeepGoing);
    settings.showProgress = ShowProgress(parsed);
    return true;
}

// Nothing is printed for zero kept files or with --quiet. One kept file gives "kept 1 existing
// file", and three give "kept 3 existing files".
void ReportKept(uint32_t kept, const ExtractSettings& settings) {
    if (kept == 0 || settings.quiet) return;
    ReportNote("kept " + std::to_string(kept) + " existing file" + (kept == 1 ? "" : "s") + " (use --overwrite to replace)");
}

// Reports how an extraction ended: the damaged entries its notifications named, then a
// failure of another kind, or the note about kept files. Damaged entries give kDamaged.
ExitStatus FinishExtraction(const EngineOutcome& outcome, const ExtractionNotes& notes, const ExtractJob& job,
                            const ExtractSettings& settings, const ContainerKey& key) {
    ExitStatus status = ExitStatus::kOk;
    bool failureTold = false;
    // Damaged entries are reported first and set kDamaged, whether or not the job as a whole
    // failed.
    if (!notes.damagedEntries.empty()) {
        ReportDamagedEntries(job.containerPath, notes.damagedEntries, settings.keepGoing);
        status = ExitStatus::kDamaged;
        // Without --keep-going the job's failure is the damaged entry just named.
        failureTold = !settings.keepGoing && outcome.Is(EngineCode::kJobFailed);
    }
    // Folders the engine could not make because something was in the way add their own status
    // through FirstFailure.
    if (std::optional<ExitStatus> inTheWay = ReportFoldersInTheWay(notes.foldersInTheWay)) {
        status = FirstFailure(status, *inTheWay);
    }
    // On success, only the kept-files note follows. On a failure already named as a damaged entry,
    // nothing more is reported and the status stays kDamaged.
    if (outcome.Succeeded()) {
        ReportKept(notes.kept, settings);
    } else if (!failureTold) {
        // With the machine identity, a failed job is read as no matching slot or damage, ahead of
        // the generic mapping.
        if (key.UsesIdentity() && outcome.Is(EngineCode::kJobFailed)) {
            ReportError(job.containerPath, "none of the container's identity slots matches this machine, or it is damaged");
            return FirstFailure(status, ExitStatus::kWrongKey);
        }
        // An item in the way gets its own report. Anything else falls to the generic read-outcome
        // report.
        if (std::optional<ExitStatus> inTheWay = ReportItemInTheWay(outcome, notes)) return FirstFailure(status, *inTheWay);
        return FirstFailure(status, ReportOutcome(outcome, job.containerPath, Activity::kRead));
    }
    return status;
}

// Runs the job on the current engine while a notification session handles progress and questions.
ExitStatus ExtractCurrent(const ExtractJob& job, const ExtractSettings& settings, const ContainerKey& key) {
    SecretText command = ComposeExtractCommand(job);
    EngineOutcome outcome;
    ExtractionNotes notes;
    {
        NotifySession session(settings.showProgress, settings.answers);
        if (settings.keepGoing) session.KeepGoingPastDamagedEntries();
        SLTDLibV2::RunJob(command.c_str());
        // The command is built from a job that carries the password, so it is cleared as soon as
        // the engine returns.
        command.Clear();
        outcome = LastEngineOutcome();
        // The engine's outcome passes through the session's Settle, and Settle's result is what
        // gets reported.
        outcome = session.Settle(outcome);
        notes = session.Notes();
    }
    return FinishExtraction(outcome, notes, job, settings, key);
}

// Restores one container: inspect its format, unlock the key, make the output folder, then hand
// off to the current or the legacy engine. Every step before extraction can return early with its
// own status.
ExitStatus ExtractOne(const std::u16string& given, const ExtractSettings& settings, ContainerKey& key) {
    ExtractJob job;
    job.containerPath = AbsolutePath(given);
    job.outputFolder = settings.outputFolder;
    job.overwrite = settings.overwrite;
    job.folders = settings.folders;
    // This is reset to false for legacy containers before their run.
    job.useMachineIdentity = key.UsesIdentity();

    const InspectedContainer container = InspectContainer(job.containerPath);
    const ContainerFormat format = container.format;
    ExitStatus unlocked = ExitStatus::kOk;
    // Only the current and legacy formats go on. Every other format returns here with its own
    // status.
    switch (format) {
        case ContainerFormat::kCurrent: unlocked = key.Unlock(container); break;
        case ContainerFormat::kLegacy:
            // The legacy engine works on 8-bit paths: the output folder needs a code-page form.
            if (!ToLegacyText(job.outputFolder)) {
                // The failure is reported before any key is asked for or unlocked.
                return ReportNotLegacyText(job.outputFolder, "the output folder's path",
                                           "choose an output folder whose path has only code page 932 characters");
            }
            unlocked = key.Unlock(container);
            break;
        case ContainerFormat::kOtherVersion: return ReportOtherVersion(job.containerPath);
        case ContainerFormat::kNotContainer: return ReportOutcome(container.outcome, given, Activity::kRead);
        // These three cases return a status without any report from this function.
        case ContainerFormat::kUnreadable: return ExitStatus::kFileSystem;
        case ContainerFormat::kNoFile: return ExitStatus::kNotContainer;
        case ContainerFormat::kUnreachableLegacy: return ExitStatus::kUnrepresentable;
    }
    // A key that fails to unlock stops this container before any folder is made.
    if (unlocked != ExitStatus::kOk) return unlocked;
    // The job keeps a pointer to the key's password, so key must outlive the job's run.
    job.password = &key.Password();

    // The engine makes at most the one folder named after the container; an output folder
    // given on the command line is made here, with its parents, like mkdir -p.
    if (std::optional<ExitStatus> refused = RefuseFileInOutputPath(job.outputFolder)) return *refused;
    // The error_code form makes a failure come back as a value instead of an exception. An output
    // folder that already exists is not an error.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(job.outputFolder), ec);
    if (ec) {
        // The standard error code is turned into its Windows error number for the message text.
        ReportError(job.outputFolder, WindowsErrorText(Platform::WindowsErrorOf(ec)));
        return ExitStatus::kFileSystem;
    }

    if (format == ContainerFormat::kCurrent) return ExtractCurrent(job, settings, key);
    // The legacy engine is run without the machine identity.
    job.useMachineIdentity = false;
    ExtractionNotes notes;
    // The legacy runner fills the same notes, so both formats end through FinishExtraction.
    const EngineOutcome outcome =
        ExtractLegacyContainer(job, settings.showProgress, settings.answers, settings.keepGoing, notes);
    return FinishExtraction(outcome, notes, job, settings, key);
}

}  // namespace

// Parses and checks the whole command line, then extracts the containers in the order given, all
// with one key.
ExitStatus RunExtractCommand(std::span<const std::u16string> args) {
    ParsedArguments parsed;
    if (auto stop = ParseCommandLine("extract", args, kOptions, parsed)) return *stop;
    if (parsed.operands.empty()) return UsageError("extract: give at least one container");
    ExtractSettings settings;
    std::string error;
    if (!ReadSettings(parsed, settings, error)) return UsageError("extract: " + error);
    PasswordSource source;
    SecretText inlineText;
    if (!TakePasswordSource(parsed, source, inlineText, error)) return UsageError("extract: " + error);
    bool identity = parsed.Has(Option::kIdentity);
    // --identity takes the place of any password source, so giving both is a usage error.
    if (identity && source.Given()) return UsageError("extract: --identity replaces the password; give one or the other");
    // One key serves every container; the source and inline text are moved into it.
    ContainerKey key(std::move(source), std::move(inlineText), identity);

    // The output folder is checked once, before any extraction.
    NoteStaleTemporaryFiles(settings.outputFolder);
    ExitStatus overall = ExitStatus::kOk;
    for (const auto& container : parsed.operands) {
        ExitStatus status = ExtractOne(container, settings, key);
        // A failed container does not stop the rest. The overall status is built with
        // FirstFailure.
        if (status != ExitStatus::kOk) overall = FirstFailure(overall, status);
        // Cancellation ends the loop at once, and the command exits kCancelled whatever failed
        // before.
        if (status == ExitStatus::kCancelled || CancelRequested()) return ExitStatus::kCancelled;
    }
    return overall;
}

}  // namespace Cli
