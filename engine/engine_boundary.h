#pragma once
// The plain-function boundary both engines put around their work, written once and
// instantiated by each engine with its rules: the text type (UTF-16 or ANSI bytes), the job
// record and notifier, and how a failure becomes a result pair. It keeps the engine's
// process-wide state, registers the notify target, runs a job (busy flag, parsing, notify
// target read once, result stored, job-end notification) and guards listings.
//
// A Rules type provides:
//   Char, Text                 the engine's character and string types
//   JobRecord, Notifier, JobEndRecord, kEncryptEnd, kDecryptEnd
//   IsEncrypt(job)             the job's command
//   JobFailure(containerPath)  the result of the exception being handled in a job or listing
//   CopyTextOut(text, buffer, bufferSize)   the engine's text-out rule
#include <cstdint>
#include <string>

#include "engine/engine_result.h"
#include "engine/engine_state.h"
#include "engine/format_error.h"
#include "engine/notify_target.h"
#include "platform/os_error.h"

namespace SLTDLibV2 {

template <class Rules>
class EngineBoundary {
public:
    using Char = typename Rules::Char;
    using Text = typename Rules::Text;
    using Result = BasicEngineResult<Text>;
    using JobRecord = typename Rules::JobRecord;
    using Notifier = typename Rules::Notifier;
    using Pipeline = void (*)(const JobRecord& job, Notifier& notifier);

    static CEngineStateOf<Text>& State() {
        static CEngineStateOf<Text> state;
        return state;
    }

    static bool IsJobRunning() { return State().m_busy.Get(); }

    // Stores the window and message when the handle names an existing window; otherwise no
    // target and message 0.
    static bool SetNotifyWindow(void* window, uint32_t message) {
        const bool isWindow = IsNotifyWindow(window);
        State().m_notifyTarget.Set(isWindow ? NotifyTarget::Window(window) : NotifyTarget{});
        State().m_notifyMessage.Set(isWindow ? message : 0);
        return isWindow;
    }

    static void SetNotifyCallback(NotifyCallback callback, void* context, uint32_t message) {
        State().m_notifyTarget.Set(NotifyTarget::Callback(callback, context));
        State().m_notifyMessage.Set(message);
    }

    static int32_t ClearNotifyWindow() {
        State().m_notifyTarget.Set(NotifyTarget{});
        State().m_notifyMessage.Set(0);
        return 1;
    }

    static void GetLastResult(int32_t result[2]) {
        if (result == nullptr) return;
        const ResultPair pair = State().m_lastResult.Get();
        result[0] = pair.kind;
        result[1] = pair.code;
    }

    static uint32_t GetLastResultText(Char* buffer, uint32_t bufferSize) {
        return Rules::CopyTextOut(State().m_lastResultText.Get(), buffer, bufferSize);
    }

    // Stores the result and returns what the operation returns for it.
    static int32_t Store(const Result& result) {
        State().Store(result);
        return ReturnValueFor(result);
    }

    // A notifier for the registered target, read once.
    static Notifier NotifierForJob() { return Notifier(State().m_notifyTarget.Get(), State().m_notifyMessage.Get()); }

    // Runs one job command on the calling thread.
    static int32_t RunJob(const Char* command, Pipeline encrypt, Pipeline decrypt) {
        if (!State().TryBeginJob()) return Store({ResultKind::kEngine, EngineCode::kBusy, {}});
        BusyScope busy;
        BeginOperation();

        JobRecord job;
        try {
            if (!job.Parse(command)) return Store({ResultKind::kEngine, EngineCode::kBadCommand, {}});
        } catch (...) {
            // Only memory exhaustion can end up here.
            return Store(Rules::JobFailure(Text()));
        }

        Notifier notifier = NotifierForJob();
        const bool encryptJob = Rules::IsEncrypt(job);
        Result result;
        try {
            (encryptJob ? encrypt : decrypt)(job, notifier);
        } catch (...) {
            result = Rules::JobFailure(job.m_firstPath);
        }
        const int32_t returned = Store(result);
        SendJobEnd(notifier, encryptJob ? Rules::kEncryptEnd : Rules::kDecryptEnd, result, job.m_firstPath.c_str());
        return returned;
    }

    // Runs a listing's body as a job runs: any failure becomes the result (not yet stored).
    template <class Body>
    static Result RunGuarded(const Text& containerPath, Body body) {
        BeginOperation();
        try {
            body();
        } catch (...) {
            return Rules::JobFailure(containerPath);
        }
        return {};
    }

    // The job-end notification after the result is stored. Its answer does not matter, and
    // neither does a failure to deliver it.
    static void SendJobEnd(Notifier& notifier, uint32_t type, const Result& result, const Char* containerPath) {
        try {
            notifier.JobEnd(type, typename Rules::JobEndRecord{result.kind == ResultKind::kSuccess ? 1 : 0, containerPath});
        } catch (...) {
        }
    }

    // A last error or format-error reason left on this thread before the operation must not
    // be taken for the operation's own.
    static void BeginOperation() {
        Platform::SetLastOsError(0);
        ClearFormatErrorReason();
    }

private:
    // Clears the busy flag however the job ends.
    class BusyScope {
    public:
        BusyScope() = default;
        ~BusyScope() { State().EndJob(); }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
    };
};

}  // namespace SLTDLibV2
