// vaultrix test: decrypts every entry of containers without writing anything.
#include <vector>

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/engine_outcome.h"
#include "cli/notify_session.h"
#include "cli/reading_options.h"
#include "cli/report.h"
#include "cli/text_format.h"
#include "engine/container_listing.h"

namespace Cli {
namespace {

ExitStatus TestOne(const std::u16string& path, const ContainerKey& key, const ParsedArguments& parsed) {
    std::vector<SLTDLibV2::EntryTestFailure> failures;
    EngineOutcome outcome;
    {
        NotifySession session(ShowProgress(parsed), OverwriteResponder::Mode::kSkip);
        SLTDLibV2::TestContainer(path.c_str(), key.Password().c_str(), key.UsesIdentity(), failures);
        outcome = LastEngineOutcome();
        if (session.CancelledByUs() && !outcome.Succeeded()) outcome = {1, 12, {}};
    }
    for (const auto& failure : failures) {
        ReportError(path, PrintableText(failure.path) + ": " +
                               (failure.code == 10 ? std::string("damaged entry") : EngineCodeText(failure.code, Activity::kRead)));
    }
    if (!outcome.Succeeded()) {
        if (!failures.empty() && outcome.Is(1, 10)) return ExitStatus::kDamaged;
        return ReportOutcome(outcome, path, Activity::kRead);
    }
    if (!parsed.Has(CommonOption::kQuiet)) WriteText(Stream::kOut, PrintableText(path) + ": OK\n");
    return ExitStatus::kOk;
}

}  // namespace

ExitStatus RunTestCommand(std::span<const std::u16string> args) {
    ParsedArguments parsed;
    std::unique_ptr<ContainerKey> key;
    if (ExitStatus status = ParseReadingCommand("test", args, parsed, key); status != ExitStatus::kOk) return status;
    return ForEachUnlockedContainer(parsed, *key, [&](const std::u16string& path) { return TestOne(path, *key, parsed); });
}

}  // namespace Cli
