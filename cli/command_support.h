#pragma once
// Pieces every command uses: the common options, parsing with error reporting, paths made
// absolute, and whether progress and questions go to a terminal.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/argument_parser.h"
#include "cli/exit_status.h"
#include "cli/password_source.h"

namespace Cli {

namespace CommonOption {
inline constexpr int kQuiet = 1;
inline constexpr int kHelp = 2;
}  // namespace CommonOption

inline constexpr OptionDefinition kQuietOption{u"quiet", u'q', false, CommonOption::kQuiet};
inline constexpr OptionDefinition kHelpOption{u"help", u'h', false, CommonOption::kHelp};
inline constexpr OptionDefinition kPasswordOptions[] = {
    {u"password", u'p', true, PasswordOption::kText},
    {u"password-file", 0, true, PasswordOption::kFile},
    {u"password-env", 0, true, PasswordOption::kEnv},
};

// The option table of a command that takes a password: quiet, help and the password
// sources, then the command's own rows.
template <size_t N>
constexpr auto WithPasswordOptions(const OptionDefinition (&own)[N]) {
    constexpr size_t kShared = 2 + std::size(kPasswordOptions);
    std::array<OptionDefinition, kShared + N> rows{kQuietOption, kHelpOption};
    for (size_t i = 0; i < std::size(kPasswordOptions); ++i) rows[2 + i] = kPasswordOptions[i];
    for (size_t i = 0; i < N; ++i) rows[kShared + i] = own[i];
    return rows;
}

// Parses the arguments of a command. Returns the status to stop with when the command must
// not go on: kUsage after printing the error and a hint, or kOk after printing the command's help
// when -h/--help was given; nothing when the command goes on with parsed.
std::optional<ExitStatus> ParseCommandLine(std::string_view command, std::span<const std::u16string> args,
                                           std::span<const OptionDefinition> definitions, ParsedArguments& parsed);

// Prints "vaultrix: error: <message>" and the usage hint (pointing at the command's own help
// when a command is named); returns kUsage.
ExitStatus UsageError(std::string_view message, std::string_view command = {});

// The path made absolute and normal, without a trailing separator (a folder given as "."
// or "photos/" still names the folder itself).
std::u16string AbsolutePath(const std::u16string& path);

// Notes on standard error every temporary file in the folder left by a run that ended
// before it finished. They are never deleted: one may hold the only copy of some work.
void NoteStaleTemporaryFiles(const std::u16string& folder);

// Whether the progress line is shown: on a terminal, unless quiet.
bool ShowProgress(const ParsedArguments& parsed);

// Whether questions can be asked: standard input and standard error are terminals.
bool CanAskQuestions();

}  // namespace Cli
