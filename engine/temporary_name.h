#pragma once
// Names of temporary files: the target's name followed by ".~vx", the id of the process that
// made it, "-" and 12 random hexadecimal digits, so that a later run can tell a file left
// by a process that has ended (killed, or its machine stopped) and report it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SLTDLibV2 {

// A new suffix for a temporary file of this process; empty when the random source failed.
std::u16string NewTemporarySuffix();
// The id of the process that made the temporary file of this name; nullopt when the name
// is not that of a temporary file.
std::optional<uint32_t> TemporaryFileOwner(std::u16string_view name);
// The names, in listing order, of the temporary files in the folder whose process has
// ended. Nothing is deleted: such a file may be all that is left of someone's work. A
// folder that cannot be listed has none.
std::vector<std::u16string> StaleTemporaryFiles(const std::u16string& folder);

}  // namespace SLTDLibV2
