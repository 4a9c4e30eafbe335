#pragma once
// Where the legacy ("Sealtide", version 1) engine plugs in: creating with --legacy, and
// reading a container whose header names another version. This build has no legacy engine,
// so both report that plainly.
#include <string>

#include "cli/exit_status.h"
#include "cli/job_composer.h"

namespace Cli {

ExitStatus CreateLegacyContainer(const CreateJob& job);
ExitStatus ExtractOtherVersion(const ExtractJob& job);
ExitStatus RunLegacyRawJob(const std::u16string& command);

}  // namespace Cli
