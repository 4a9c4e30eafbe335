#include "engine/engine_state.h"

namespace SLTDLibV2 {

CEngineState& CEngineState::Instance() {
    static CEngineState state;
    return state;
}

// Testing and setting happen under one hold of the lock, so two jobs started at the same
// moment cannot both see the flag off.
bool CEngineState::TryBeginJob() {
    return m_busy.Update([](bool& busy) {
        if (busy) return false;
        busy = true;
        return true;
    });
}

void CEngineState::EndJob() { m_busy.Set(false); }

}  // namespace SLTDLibV2
