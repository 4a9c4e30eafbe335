#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Cli {

// The full usage text with options, exit statuses and examples.
std::string UsageText();

// One command's part of the usage text: its usage lines and description, its own options,
// the key options where they apply, the common options, the exit statuses and its examples.
// Nothing for a name that is not a command.
std::optional<std::string> CommandUsageText(std::string_view command);

}  // namespace Cli
