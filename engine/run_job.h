#pragma once
// RunJob with its pipelines named by the caller, so the job boundary (busy flag, parsing,
// notify target, result, job-end notification) can be exercised with pipelines of one's own.
#include <cstdint>

#include "engine/job_command.h"
#include "engine/job_notifier.h"

namespace SLTDLibV2 {

struct JobPipelines {
    void (*encrypt)(const CJobRecord& job, JobNotifier& notifier);
    void (*decrypt)(const CJobRecord& job, JobNotifier& notifier);
};

int32_t RunJobWith(const char16_t* command, const JobPipelines& pipelines);

}  // namespace SLTDLibV2
