#pragma once
// The two job pipelines RunJob dispatches to. They run on the caller's thread, report
// through the notifier, and throw on failure (UOZFile errors, MFCEx::CFileExceptionW,
// anything else); RunJob turns what they throw into the job's result.
#include "engine/job_command.h"
#include "engine/job_notifier.h"

namespace SLTDLibV2 {

void RunEncryptPipeline(const CJobRecord& job, JobNotifier& notifier);
// As RunEncryptPipeline, but a file found at the container's path when the container is
// complete stays and the job fails with OS error 80 (file exists).
void RunEncryptPipelineKeepingExisting(const CJobRecord& job, JobNotifier& notifier);
void RunDecryptPipeline(const CJobRecord& job, JobNotifier& notifier);

}  // namespace SLTDLibV2
