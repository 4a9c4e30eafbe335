// vaultrix raw: runs one job command string, given whole, and prints the result pair; with
// --legacy the legacy engine runs it, converted to code page 932.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/engine_outcome.h"
#include "cli/legacy_jobs.h"
#include "cli/notify_session.h"
#include "cli/text_format.h"
#include "engine/engine_api.h"

namespace Cli {
namespace {

namespace Option {
// These are this command's own ids, kept above the common ids.
constexpr int kSkipExisting = 10;
constexpr int kLegacy = 11;
}  // namespace Option

constexpr OptionDefinition kOptions[] = {
    kQuietOption,
    kHelpOption,
    {u"skip-existing", u'n', false, Option::kSkipExisting},
    {u"legacy", 0, false, Option::kLegacy},
};

}  // namespace

ExitStatus RunRawCommand(std::span<const std::u16string> args) {
    ParsedArguments parsed;
    if (auto stop = ParseCommandLine("raw", args, kOptions, parsed)) return *stop;
    if (parsed.operands.size() != 1) return UsageError("raw: give the whole job command as one argument");
    // The command is copied into SecretText, and the plain operand is wiped.
    SecretText command(parsed.operands.front());
    WipeString(parsed.operands.front());

    // Which side of the engine runs decides what code 10 means.
    size_t first = command.view().find_first_not_of(u' ');
    // A first non-space 'a' or 'A' counts as creating, so "  a ..." gives kCreate. An empty or
    // all-space command counts as reading.
    bool encrypting = first != std::u16string_view::npos && (command.view()[first] == u'a' || command.view()[first] == u'A');
    Activity activity = encrypting ? Activity::kCreate : Activity::kRawRead;

    // Questions are asked only on a terminal and without -n; otherwise existing items are skipped.
    bool ask = CanAskQuestions() && !parsed.Has(Option::kSkipExisting);
    OverwriteResponder::Mode answers = ask ? OverwriteResponder::Mode::kAsk : OverwriteResponder::Mode::kSkip;
    EngineOutcome outcome;
    if (parsed.Has(Option::kLegacy)) {
        outcome = RunLegacyRawJob(command, ShowProgress(parsed), answers);
        command.Clear();
    } else {
        // The session lives only while the current engine runs the job.
        NotifySession session(ShowProgress(parsed), answers);
        SLTDLibV2::RunJob(command.c_str());
        command.Clear();
        outcome = LastEngineOutcome();
    }
    // The result is printed as the outcome's kind and code, with the cause added on failure.
    std::string text = "result: " + std::to_string(outcome.kind) + " " + std::to_string(outcome.code);
    if (!outcome.Succeeded()) text += " (" + CauseFor(outcome, activity) + ")";
    text += "\ntext: " + PrintableText(outcome.text) + "\n";
    WriteText(Stream::kOut, text);
    // The exit status comes from the same outcome and activity as the printed cause.
    return StatusFor(outcome, activity);
}

}  // namespace Cli
