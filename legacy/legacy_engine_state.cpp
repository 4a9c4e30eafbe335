#include "legacy/legacy_engine_state.h"

namespace SLTDLibV1 {

CLegacyEngineState& CLegacyEngineState::Instance() {
    static CLegacyEngineState state;
    return state;
}

// Testing and setting under one hold of the lock, so two jobs started at the same moment
// cannot both see the flag off.
bool CLegacyEngineState::TryBeginJob() {
    return m_busy.Update([](bool& busy) {
        if (busy) return false;
        busy = true;
        return true;
    });
}

void CLegacyEngineState::StoreResult(int32_t kind, int32_t code, std::string text) {
    m_lastResult.Set({kind, code});
    m_lastResultText.Set(std::move(text));
}

}  // namespace SLTDLibV1
