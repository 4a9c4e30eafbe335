/*
 * Provides the helpers every command shares. ParseCommandLine runs ParseArguments and stops the
 * command in two cases: a parse error becomes a usage error, and -h/--help prints the help text.
 * Otherwise the parsed arguments go back to the caller. AbsolutePath, the stale-file note and the
 * two terminal tests are independent of one another, and each command calls them after parsing.
 */
#include "cli/command_support.h"

#include <filesystem>
#include <system_error>

#include "cli/console.h"
#include "cli/report.h"
#include "cli/usage.h"
#include "engine/temporary_name.h"
#include "platform/path_separator.h"

namespace Cli {

// The hint points at the command's own help only when a command is named and CommandUsageText has
// text for it. Otherwise it points at the general help.
ExitStatus UsageError(std::string_view message, std::string_view command) {
    ReportError(message);
    if (command.empty() || !CommandUsageText(command)) {
        ReportHint("run 'vaultrix --help' for the usage");
    } else {
        ReportHint("run 'vaultrix " + std::string(command) + " --help' for the usage");
    }
    return ExitStatus::kUsage;
}

std::optional<ExitStatus> ParseCommandLine(std::string_view command, std::span<const std::u16string> args,
                                           std::span<const OptionDefinition> definitions, ParsedArguments& parsed) {
    std::string error;
    auto result = ParseArguments(args, definitions, error);
    // The parser's error is prefixed with the command name, so "extract" gives "extract: <error>".
    if (!result) return UsageError(std::string(command) + ": " + error, command);
    if (result->Has(CommonOption::kHelp)) {
        // A command with no help text of its own falls back to the general usage. Help is printed
        // only after the arguments parsed cleanly.
        WriteText(Stream::kOut, CommandUsageText(command).value_or(UsageText()));
        return ExitStatus::kOk;
    }
    parsed = std::move(*result);
    return std::nullopt;
}

std::u16string AbsolutePath(const std::u16string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    // If the path cannot be made absolute, it is returned unchanged rather than reported.
    if (ec) return path;
    std::filesystem::path normal = absolute.lexically_normal();
    // lexically_normal drops "." and ".." steps, so "C:/a/b/../c/." becomes "C:/a/c/". The
    // trailing separator that is left is then removed, except on a bare root, which has no
    // relative path.
    std::u16string text = normal.u16string();
    // "photos/." normalises to "photos/"; the folder's own name is wanted, not an empty one.
    if (normal.has_relative_path() && !text.empty() && Platform::IsPathSeparator(text.back())) text.pop_back();
    return text;
}

void NoteStaleTemporaryFiles(const std::u16string& folder) {
    // Each stale file gets its own note under the folder's path.
    for (const std::u16string& name : SLTDLibV2::StaleTemporaryFiles(folder)) {
        ReportNote(folder + Platform::kPathSeparator + name, "left by an interrupted run; delete it if not needed");
    }
}

bool ShowProgress(const ParsedArguments& parsed) {
    // Progress goes to standard error, so it is shown only when standard error is a terminal.
    return !parsed.Has(CommonOption::kQuiet) && IsTerminal(Stream::kErr);
}

// Questions are written to standard error and answered on standard input, so both must be
// terminals.
bool CanAskQuestions() { return IsTerminal(Stream::kIn) && IsTerminal(Stream::kErr); }

}  // namespace Cli
