#pragma once
// The engine's process-wide state: notify target, notify message, busy flag, last result
// pair and last result text, each under its own semaphore. No operation holds two of them.
#include <cstdint>
#include <string>

#include "engine/binary_semaphore.h"
#include "engine/notify_target.h"

namespace SLTDLibV2 {

struct ResultPair {
    int32_t kind = 0;
    int32_t code = 0;
};

class CEngineState {
public:
    static CEngineState& Instance();

    // Turns the busy flag on unless it already is; false when a job is running.
    bool TryBeginJob();
    void EndJob();

    CGuarded<NotifyTarget> m_notifyTarget;
    CGuarded<uint32_t> m_notifyMessage;
    CGuarded<bool> m_busy{false};
    CGuarded<ResultPair> m_lastResult;
    CGuarded<std::u16string> m_lastResultText;
};

}  // namespace SLTDLibV2
