#pragma once
// The jobs the tool runs on the legacy ("Sealtide", version 1) engine: creating with
// --legacy, extracting a legacy container, and a raw legacy job command. Commands are
// composed in UTF-16 like the current engine's and handed over in code page 932.
#include <cstdint>

#include "cli/engine_outcome.h"
#include "cli/exit_status.h"
#include "cli/job_composer.h"
#include "cli/notify_session_base.h"
#include "cli/overwrite_responder.h"
#include "cli/secret_text.h"

namespace Cli {

// Writes the job's container in the legacy format (AES-128 CBC, password, optional comment;
// the job's cipher, compression and identity codes are not used). Paths, password and comment
// must have a code-page form: otherwise nothing is written and kUnrepresentable is returned.
ExitStatus CreateLegacyContainer(const CreateJob& job, bool showProgress);

// Restores a legacy container whose password was checked (ContainerKey::UnlockLegacy) and
// returns the job's outcome; `notes` receives what its notifications told. With keepGoing the
// job goes on past entries whose stored contents are damaged.
EngineOutcome ExtractLegacyContainer(const ExtractJob& job, bool showProgress, OverwriteResponder::Mode answers,
                                     bool keepGoing, ExtractionNotes& notes);

// Runs a job command given whole, converted to code page 932 (a character without a form
// becomes "?", which the engine refuses in a path with (1,3)), and returns its result.
EngineOutcome RunLegacyRawJob(const SecretText& command, bool showProgress, OverwriteResponder::Mode answers);

}  // namespace Cli
