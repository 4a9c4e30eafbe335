#pragma once
// The legacy engine's process-wide state, separate from the current engine's: notify
// target, notify message, busy flag, last result pair and last result text (8-bit), each
// under its own semaphore. No operation holds two of them.
#include <cstdint>
#include <string>

#include "engine/binary_semaphore.h"
#include "engine/engine_state.h"
#include "engine/notify_target.h"

namespace SLTDLibV1 {

using SLTDLibV2::ResultPair;

class CLegacyEngineState {
public:
    static CLegacyEngineState& Instance();

    // Turns the busy flag on unless it already is; false when a job is running.
    bool TryBeginJob();
    void EndJob() { m_busy.Set(false); }

    void StoreResult(int32_t kind, int32_t code, std::string text = {});

    SLTDLibV2::CGuarded<SLTDLibV2::NotifyTarget> m_notifyTarget;
    SLTDLibV2::CGuarded<uint32_t> m_notifyMessage;
    SLTDLibV2::CGuarded<bool> m_busy{false};
    SLTDLibV2::CGuarded<ResultPair> m_lastResult;
    SLTDLibV2::CGuarded<std::string> m_lastResultText;
};

}  // namespace SLTDLibV1
