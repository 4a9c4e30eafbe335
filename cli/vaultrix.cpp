/*
 * Routes the command line. The first argument selects the full or per-command help, the version
 * line, or one of the commands in kCommands, and that command receives the remaining arguments.
 * With no arguments, the full usage text goes to standard error with the usage status.
 */
#include <array>
#include <utility>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/report.h"
#include "cli/text_format.h"
#include "cli/usage.h"
#include "engine/engine_api.h"
#include "legacy/legacy_engine_api.h"
#include "platform/utf.h"

namespace Cli {

namespace {
using CommandFunction = ExitStatus (*)(std::span<const std::u16string>);

// The first argument is compared with these names exactly, case included.
constexpr std::array<std::pair<std::u16string_view, CommandFunction>, 8> kCommands{{
    {u"create", &RunCreateCommand},
    {u"extract", &RunExtractCommand},
    {u"list", &RunListCommand},
    {u"test", &RunTestCommand},
    {u"info", &RunInfoCommand},
    {u"identity", &RunIdentityCommand},
    {u"raw", &RunRawCommand},
    {u"settings", &RunSettingsCommand},
}};

}  // namespace

ExitStatus RunVaultrix(std::span<const std::u16string> args) {
    if (args.empty()) {
        WriteText(Stream::kErr, UsageText());
        return ExitStatus::kUsage;
    }
    const std::u16string& first = args.front();
    // The word help is accepted as well as the two options. Only the first argument is checked, so
    // 'vaultrix create --help' is left to the command.
    if (first == u"-h" || first == u"--help" || first == u"help") {
        if (args.size() == 1) {
            WriteText(Stream::kOut, UsageText());
            return ExitStatus::kOk;
        }
        if (args.size() > 2) return UsageError("help: give one command, such as 'vaultrix help create'");
        // The help tables hold narrow text, so the name is converted to UTF-8 before the lookup.
        auto commandHelp = CommandUsageText(Platform::ToUtf8(args[1]));
        if (!commandHelp) return UsageError("unknown command " + Quoted(args[1]));
        WriteText(Stream::kOut, *commandHelp);
        return ExitStatus::kOk;
    }
    if (first == u"--version") {
        WriteText(Stream::kOut, "vaultrix, engine version " + std::to_string(SLTDLibV2::EngineVersion()) +
                                    ", legacy engine version " + std::to_string(SLTDLibV1::EngineVersion()) + "\n");
        return ExitStatus::kOk;
    }
    for (const auto& [name, run] : kCommands) {
        if (first != name) continue;
        // The command name is dropped, so each command sees only its own arguments.
        return run(args.subspan(1));
    }
    // Options placed before the command, such as "vaultrix -q list", also end here, because only
    // the first argument selects.
    return UsageError("unknown command '" + Platform::ToUtf8(first) + "'");
}

}  // namespace Cli
