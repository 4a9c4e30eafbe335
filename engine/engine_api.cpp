#include "engine/engine_api.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/engine_state.h"

namespace SLTDLibV2 {

namespace {
constexpr uint16_t kEngineVersion = 200;
}

void EngineInitialize() {}

uint16_t EngineVersion() { return kEngineVersion; }

bool IsJobRunning() { return CEngineState::Instance().m_busy.Get(); }

bool SetNotifyWindow(void* window, uint32_t message) {
    CEngineState& state = CEngineState::Instance();
    const bool isWindow = IsNotifyWindow(window);
    state.m_notifyTarget.Set(isWindow ? NotifyTarget::Window(window) : NotifyTarget{});
    state.m_notifyMessage.Set(isWindow ? message : 0);
    return isWindow;
}

void SetNotifyCallback(NotifyCallback callback, void* context, uint32_t message) {
    CEngineState& state = CEngineState::Instance();
    state.m_notifyTarget.Set(NotifyTarget::Callback(callback, context));
    state.m_notifyMessage.Set(message);
}

int32_t ClearNotifyWindow() {
    CEngineState& state = CEngineState::Instance();
    state.m_notifyTarget.Set(NotifyTarget{});
    state.m_notifyMessage.Set(0);
    return 1;
}

void GetLastResult(int32_t result[2]) {
    if (result == nullptr) return;
    const ResultPair pair = CEngineState::Instance().m_lastResult.Get();
    result[0] = pair.kind;
    result[1] = pair.code;
}

uint32_t GetLastResultText(char16_t* buffer, uint32_t bufferBytes) {
    const std::u16string text = CEngineState::Instance().m_lastResultText.Get();
    return CopyWideTextOut(text, buffer, bufferBytes);
}

void StoreLastResult(int32_t kind, int32_t code, std::u16string_view text) {
    CEngineState& state = CEngineState::Instance();
    state.m_lastResult.Set({kind, code});
    state.m_lastResultText.Set(std::u16string(text));
}

void StoreLastResult(const EngineResult& result) { StoreLastResult(result.kind, result.code, result.text); }

uint32_t CopyWideTextOut(std::u16string_view text, char16_t* buffer, uint32_t bufferBytes) {
    if (text.empty()) return 0;
    if (buffer != nullptr && bufferBytes != 0) {
        std::memset(buffer, 0, bufferBytes);
        // Whole characters only, and never into the last two bytes (the terminator); a
        // buffer of one byte takes no character at all.
        const size_t room = bufferBytes >= 2 ? (bufferBytes - 2) / sizeof(char16_t) : 0;
        const size_t count = std::min(text.size(), room);
        std::memcpy(buffer, text.data(), count * sizeof(char16_t));
    }
    return static_cast<uint32_t>(text.size() * sizeof(char16_t) + sizeof(char16_t));
}

}  // namespace SLTDLibV2
