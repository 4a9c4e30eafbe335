#pragma once
// Why an extraction could not restore what it was asked to, told in terms of what the user
// finds on disk: damaged entries, an output path that runs into a file, and items of the
// other kind standing where an entry goes.
#include <optional>
#include <string>
#include <vector>

#include "cli/engine_outcome.h"
#include "cli/exit_status.h"
#include "cli/notify_session_base.h"

namespace Cli {

// Names each damaged entry the job reported, as left out or as the one the job stopped at.
void ReportDamagedEntries(const std::u16string& container, const std::vector<std::u16string>& entries, bool keptGoing);

// Reports an output folder path that names a file, or leads through one, and returns
// kFileSystem; nothing when every part of it that exists is a folder.
std::optional<ExitStatus> RefuseFileInOutputPath(const std::u16string& outputFolder);

// Reports each folder the job found where the container has a file to restore (left as it
// was, the file not restored); kFileSystem when there was one.
std::optional<ExitStatus> ReportFoldersInTheWay(const std::vector<std::u16string>& folders);

// Reports a failed job whose cause was an item of the other kind where an entry goes: a
// file where a folder is to be made (the engine says it exists) or a folder where a file
// is to be written (it says access is denied while restoring that entry). Returns
// kFileSystem then; nothing for any other outcome.
std::optional<ExitStatus> ReportItemInTheWay(const EngineOutcome& outcome, const ExtractionNotes& notes);

}  // namespace Cli
