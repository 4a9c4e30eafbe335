#pragma once
// The legacy engine's two job pipelines. They run on the caller's thread, report through the
// notifier and throw on failure; RunJob turns what they throw into the job's result.
#include "legacy/legacy_job_command.h"
#include "legacy/legacy_notifier.h"

namespace SLTDLibV1 {

void RunLegacyEncryptPipeline(const CLegacyJobRecord& job, LegacyNotifier& notifier);
// As RunLegacyEncryptPipeline, but a file found at the container's path when the container
// is complete stays and the job fails with OS error 80 (file exists).
void RunLegacyEncryptPipelineKeepingExisting(const CLegacyJobRecord& job, LegacyNotifier& notifier);
void RunLegacyDecryptPipeline(const CLegacyJobRecord& job, LegacyNotifier& notifier);

}  // namespace SLTDLibV1
