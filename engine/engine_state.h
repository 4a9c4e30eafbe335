#pragma once
// One engine's process-wide state: notify target, notify message, busy flag, last result
// pair and last result text, each under its own semaphore. No operation holds two of them.
// Each engine keeps its own instance, with its own text type.
#include <cstdint>
#include <string>

#include "engine/binary_semaphore.h"
#include "engine/engine_result.h"
#include "engine/notify_target.h"

namespace SLTDLibV2 {

struct ResultPair {
    int32_t kind = 0;
    int32_t code = 0;
};

template <class Text>
class CEngineStateOf {
public:
    // Turns the busy flag on unless it already is; false when a job is running. Testing
    // and setting happen under one hold of the lock, so two jobs started at the same moment
    // cannot both see the flag off.
    bool TryBeginJob() {
        return m_busy.Update([](bool& busy) {
            if (busy) return false;
            busy = true;
            return true;
        });
    }
    void EndJob() { m_busy.Set(false); }

    void Store(const BasicEngineResult<Text>& result) {
        m_lastResult.Set({result.kind, result.code});
        m_lastResultText.Set(result.text);
    }

    CGuarded<NotifyTarget> m_notifyTarget;
    CGuarded<uint32_t> m_notifyMessage;
    CGuarded<bool> m_busy{false};
    CGuarded<ResultPair> m_lastResult;
    CGuarded<Text> m_lastResultText;
};

}  // namespace SLTDLibV2
