#pragma once
// The tool's commands; each takes the arguments after the command name.
#include <span>
#include <string>

#include "cli/exit_status.h"

namespace Cli {

ExitStatus RunCreateCommand(std::span<const std::u16string> args);
ExitStatus RunExtractCommand(std::span<const std::u16string> args);
ExitStatus RunListCommand(std::span<const std::u16string> args);
ExitStatus RunTestCommand(std::span<const std::u16string> args);
ExitStatus RunInfoCommand(std::span<const std::u16string> args);
ExitStatus RunRawCommand(std::span<const std::u16string> args);
ExitStatus RunIdentityCommand(std::span<const std::u16string> args);
ExitStatus RunSettingsCommand(std::span<const std::u16string> args);

// The whole tool: dispatches on the first argument.
ExitStatus RunVaultrix(std::span<const std::u16string> args);

}  // namespace Cli
