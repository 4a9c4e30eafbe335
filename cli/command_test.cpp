// vaultrix test: decrypts every entry of containers without writing anything.
#include <vector>

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/engine_outcome.h"
#include "cli/legacy_notify_session.h"
#include "cli/legacy_text.h"
#include "cli/notify_session.h"
#include "cli/reading_command.h"
#include "cli/report.h"
#include "cli/text_format.h"
#include "engine/container_listing.h"
#include "legacy/legacy_container_listing.h"

namespace Cli {
namespace {

// One failed entry in the form both engines' failures are converted to: the entry's path as UTF-16
// and the engine code, where kJobFailed is printed as a damaged entry.
struct TestFailure {
    std::u16string path;
    int32_t code = 0;
};

// Reports every failed entry, then the outcome; a failure caused only by damaged entries is
// already told. A passed uncompressed container gets a note: only the inflate stream of
// compressed contents can show a changed byte, so there the contents went unchecked.
ExitStatus Conclude(const InspectedContainer& container, const std::vector<TestFailure>& failures, const EngineOutcome& outcome,
                    const ParsedArguments& parsed) {
    const std::u16string& path = container.path;
    for (const auto& failure : failures) {
        ReportError(path, PrintableText(failure.path) + ": " +
                               (failure.code == EngineCode::kJobFailed ? std::string("damaged entry") : EngineCodeText(failure.code, Activity::kRead)));
    }
    if (!outcome.Succeeded()) {
        // When entries failed and the job ended with kJobFailed, the lines above already say why,
        // so the outcome is not reported again; a kJobFailed with no listed entry still goes to
        // ReportOutcome.
        if (!failures.empty() && outcome.Is(EngineCode::kJobFailed)) return ExitStatus::kDamaged;
        return ReportOutcome(outcome, path, Activity::kRead);
    }
    // Quiet mode drops both the OK line and the note but keeps the success status.
    if (parsed.Has(CommonOption::kQuiet)) return ExitStatus::kOk;
    WriteText(Stream::kOut, PrintableText(path) + ": OK\n");
    if (!container.description.compressed) {
        ReportNote(PrintableText(path) +
                   ": note: file contents were not checked; an uncompressed container stores no checksum "
                   "of them, so a changed byte goes unnoticed (contents of containers made with -z are checked)");
    }
    return ExitStatus::kOk;
}

ExitStatus TestCurrent(const InspectedContainer& container, const ContainerKey& key, const ParsedArguments& parsed) {
    const std::u16string& path = container.path;
    std::vector<SLTDLibV2::EntryTestFailure> failures;
    EngineOutcome outcome;
    {
        NotifySession session(ShowProgress(parsed), OverwriteResponder::Mode::kSkip);
        SLTDLibV2::TestContainer(path.c_str(), key.Password().c_str(), key.UsesIdentity(), failures);
        outcome = LastEngineOutcome();
        outcome = session.Settle(outcome);
    }
    std::vector<TestFailure> failed;
    // Engine failures are copied into TestFailure so one Conclude serves both engines.
    for (const auto& failure : failures) failed.push_back({failure.path, failure.code});
    return Conclude(container, failed, outcome, parsed);
}

// The path and password have code-page forms: the container was unlocked with them.
ExitStatus TestLegacy(const InspectedContainer& container, const ContainerKey& key, const ParsedArguments& parsed) {
    const std::u16string& path = container.path;
    std::string ansiPath = ToLegacyText(path).value_or(std::string());
    std::string password = ToLegacyText(key.Password().view()).value_or(std::string());
    std::vector<SLTDLibV1::LegacyEntryTestFailure> failures;
    EngineOutcome outcome;
    {
        LegacyNotifySession session(ShowProgress(parsed), OverwriteResponder::Mode::kSkip);
        SLTDLibV1::TestContainer(ansiPath.c_str(), password.c_str(), failures);
        // The code-page copy of the password is wiped as soon as the engine call returns.
        WipeString(password);
        outcome = LastLegacyOutcome();
        outcome = session.Settle(outcome);
    }
    std::vector<TestFailure> failed;
    // Entry paths come back in the code page and are turned back into UTF-16 for the report.
    for (const auto& failure : failures) failed.push_back({FromLegacyText(failure.path), failure.code});
    return Conclude(container, failed, outcome, parsed);
}

}  // namespace

ExitStatus RunTestCommand(std::span<const std::u16string> args) {
    ParsedArguments parsed;
    std::unique_ptr<ContainerKey> key;
    // A returned status ends the command before any container is read; the code below dereferences
    // key, so a parse that returns no stop status must have set it.
    if (auto stop = ParseReadingCommand("test", args, kReadingOptions, parsed, key)) return *stop;
    return ForEachUnlockedContainer(parsed, *key, [&](const InspectedContainer& container) {
        // Every format other than kLegacy goes to the current engine; the same key object, and so
        // the same password, serves every container.
        return container.format == ContainerFormat::kLegacy ? TestLegacy(container, *key, parsed) : TestCurrent(container, *key, parsed);
    });
}

}  // namespace Cli
