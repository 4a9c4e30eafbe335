#include "engine/run_job.h"

#include "engine/engine_api.h"
#include "engine/engine_state.h"
#include "engine/pipelines.h"
#include "platform/os_error.h"

namespace SLTDLibV2 {

namespace {

// Clears the busy flag however the job ends.
class BusyScope {
public:
    BusyScope() = default;
    ~BusyScope() { CEngineState::Instance().EndJob(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace

int32_t RunJobWith(const char16_t* command, const JobPipelines& pipelines) {
    CEngineState& state = CEngineState::Instance();
    if (!state.TryBeginJob()) {
        StoreLastResult(ResultKind::kEngine, EngineCode::kBusy);
        return EngineCode::kBusy;
    }
    BusyScope busy;
    // A last error left on this thread before the job must not be taken for the job's own.
    Platform::SetLastOsError(0);

    EngineResult result;
    CJobRecord job;
    try {
        if (!job.Parse(command)) {
            StoreLastResult(ResultKind::kEngine, EngineCode::kBadCommand);
            return EngineCode::kBadCommand;
        }
    } catch (...) {
        // Only memory exhaustion can end up here.
        result = ResultOfCurrentException();
        StoreLastResult(result);
        return ReturnValueFor(result);
    }

    const NotifyTarget target = state.m_notifyTarget.Get();
    const uint32_t message = state.m_notifyMessage.Get();
    JobNotifier notifier(target, message);
    const bool encrypt = job.m_command == JobCommand::kEncrypt;

    try {
        if (encrypt) {
            pipelines.encrypt(job, notifier);
        } else {
            pipelines.decrypt(job, notifier);
        }
    } catch (...) {
        result = ResultOfCurrentException();
    }

    StoreLastResult(result);
    const JobEndRecord end{result.kind == ResultKind::kSuccess ? 1 : 0, job.m_firstPath.c_str()};
    try {
        notifier.JobEnd(encrypt ? Notify::kEncryptEnd : Notify::kDecryptEnd, end);
    } catch (...) {
        // The answer to the job-end notification does not matter, and neither does a
        // failure to deliver it: the result is already stored.
    }
    return ReturnValueFor(result);
}

int32_t RunJob(const char16_t* command, int32_t, int32_t) {
    return RunJobWith(command, JobPipelines{&RunEncryptPipeline, &RunDecryptPipeline});
}

}  // namespace SLTDLibV2
