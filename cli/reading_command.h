#pragma once
// What list and test share: their options (password sources, --identity, quiet and help) and
// the walk over their containers, each inspected once and unlocked before the command's work.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "cli/argument_parser.h"
#include "cli/command_support.h"
#include "cli/container_access.h"

namespace Cli {

namespace ReadingOption {
inline constexpr int kIdentity = 17;
}  // namespace ReadingOption

inline constexpr OptionDefinition kIdentityOption{u"identity", 0, false, ReadingOption::kIdentity};
inline constexpr auto kReadingOptions = WithPasswordOptions({kIdentityOption});

// Parses the arguments of a reading command and makes its key. Returns the status to stop
// with (after printing the error or the usage) when the command must not go on.
// `definitions` are kReadingOptions or a table that adds the command's own rows to them.
std::optional<ExitStatus> ParseReadingCommand(std::string_view command, std::span<const std::u16string> args,
                                              std::span<const OptionDefinition> definitions, ParsedArguments& parsed,
                                              std::unique_ptr<ContainerKey>& key);

// Runs `each` for every container operand that is a current or legacy container and unlocks
// with the key; reports the others; the first failure decides the status, Ctrl-C stops at once.
// Each operand is looked at once (InspectContainer) and `each` gets that look (absolute path,
// format and description) to run its job on it.
ExitStatus ForEachUnlockedContainer(const ParsedArguments& parsed, ContainerKey& key,
                                    const std::function<ExitStatus(const InspectedContainer& container)>& each);

}  // namespace Cli
