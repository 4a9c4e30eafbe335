#pragma once
// The known long option nearest to a mistyped one, for "did you mean" hints.
#include <optional>
#include <span>
#include <string_view>

#include "cli/argument_parser.h"

namespace Cli {

// Edits (insertions, deletions, substitutions and swaps of neighbours) that turn a into b.
size_t EditDistance(std::u16string_view a, std::u16string_view b);

// The long option (without "--") closest to the written name: the one fewest edits away when
// that is at most two edits and less than half the written name, otherwise the shortest
// option that the written name (three characters or more) begins. Nothing when none is close.
std::optional<std::u16string_view> NearestLongOption(std::u16string_view written, std::span<const OptionDefinition> definitions);

}  // namespace Cli
