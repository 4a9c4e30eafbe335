/*
 * Pairs the pipelines with the engine's RunJob. The plain entry uses the standard encrypt
 * pipeline, and the keeping-existing entry uses one that never replaces a file at the container's
 * path.
 */
#include "engine/run_job.h"

#include "engine/current_engine.h"
#include "engine/engine_api.h"
#include "engine/pipelines.h"

namespace SLTDLibV2 {

int32_t RunJobWith(const char16_t* command, const JobPipelines& pipelines) {
    return CurrentEngine::RunJob(command, pipelines.encrypt, pipelines.decrypt);
}

int32_t RunJob(const char16_t* command, int32_t, int32_t) {
    return RunJobWith(command, JobPipelines{&RunEncryptPipeline, &RunDecryptPipeline});
}

int32_t RunJobKeepingExisting(const char16_t* command) {
    return RunJobWith(command, JobPipelines{&RunEncryptPipelineKeepingExisting, &RunDecryptPipeline});
}

}  // namespace SLTDLibV2
