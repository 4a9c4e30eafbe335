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

struct TestFailure {
    std::u16string path;
    int32_t code = 0;
};

// Reports every failed entry, then the outcome; a failure caused only by damaged entries is
// already told.
ExitStatus Conclude(const std::u16string& path, const std::vector<TestFailure>& failures, const EngineOutcome& outcome,
                    const ParsedArguments& parsed) {
    for (const auto& failure : failures) {
        ReportError(path, PrintableText(failure.path) + ": " +
                               (failure.code == EngineCode::kJobFailed ? std::string("damaged entry") : EngineCodeText(failure.code, Activity::kRead)));
    }
    if (!outcome.Succeeded()) {
        if (!failures.empty() && outcome.Is(EngineCode::kJobFailed)) return ExitStatus::kDamaged;
        return ReportOutcome(outcome, path, Activity::kRead);
    }
    if (!parsed.Has(CommonOption::kQuiet)) WriteText(Stream::kOut, PrintableText(path) + ": OK\n");
    return ExitStatus::kOk;
}

ExitStatus TestCurrent(const std::u16string& path, const ContainerKey& key, const ParsedArguments& parsed) {
    std::vector<SLTDLibV2::EntryTestFailure> failures;
    EngineOutcome outcome;
    {
        NotifySession session(ShowProgress(parsed), OverwriteResponder::Mode::kSkip);
        SLTDLibV2::TestContainer(path.c_str(), key.Password().c_str(), key.UsesIdentity(), failures);
        outcome = LastEngineOutcome();
        outcome = session.Settle(outcome);
    }
    std::vector<TestFailure> failed;
    for (const auto& failure : failures) failed.push_back({failure.path, failure.code});
    return Conclude(path, failed, outcome, parsed);
}

// The path and password have code-page forms: the container was unlocked with them.
ExitStatus TestLegacy(const std::u16string& path, const ContainerKey& key, const ParsedArguments& parsed) {
    std::string ansiPath = ToLegacyText(path).value_or(std::string());
    std::string password = ToLegacyText(key.Password().view()).value_or(std::string());
    std::vector<SLTDLibV1::LegacyEntryTestFailure> failures;
    EngineOutcome outcome;
    {
        LegacyNotifySession session(ShowProgress(parsed), OverwriteResponder::Mode::kSkip);
        SLTDLibV1::TestContainer(ansiPath.c_str(), password.c_str(), failures);
        WipeString(password);
        outcome = LastLegacyOutcome();
        outcome = session.Settle(outcome);
    }
    std::vector<TestFailure> failed;
    for (const auto& failure : failures) failed.push_back({FromLegacyText(failure.path), failure.code});
    return Conclude(path, failed, outcome, parsed);
}

}  // namespace

ExitStatus RunTestCommand(std::span<const std::u16string> args) {
    ParsedArguments parsed;
    std::unique_ptr<ContainerKey> key;
    if (auto stop = ParseReadingCommand("test", args, parsed, key)) return *stop;
    return ForEachUnlockedContainer(parsed, *key, [&](const std::u16string& path, ContainerFormat format) {
        return format == ContainerFormat::kLegacy ? TestLegacy(path, *key, parsed) : TestCurrent(path, *key, parsed);
    });
}

}  // namespace Cli
