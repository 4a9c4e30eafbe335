/*
 * Exported engine entry points that forward to CurrentEngine, plus the engine version and the
 * helper that copies wide result text out to a caller's buffer.
 */
#include "engine/engine_api.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/current_engine.h"

namespace SLTDLibV2 {

namespace {
constexpr uint16_t kEngineVersion = 200;
}

void EngineInitialize() {}

uint16_t EngineVersion() { return kEngineVersion; }

bool IsJobRunning() { return CurrentEngine::IsJobRunning(); }

bool SetNotifyWindow(void* window, uint32_t message) { return CurrentEngine::SetNotifyWindow(window, message); }

void SetNotifyCallback(NotifyCallback callback, void* context, uint32_t message) {
    CurrentEngine::SetNotifyCallback(callback, context, message);
}

int32_t ClearNotifyWindow() { return CurrentEngine::ClearNotifyWindow(); }

void GetLastResult(int32_t result[2]) { CurrentEngine::GetLastResult(result); }

uint32_t GetLastResultText(char16_t* buffer, uint32_t bufferBytes) {
    return CurrentEngine::GetLastResultText(buffer, bufferBytes);
}

void StoreLastResult(int32_t kind, int32_t code, std::u16string_view text) {
    CurrentEngine::Store({kind, code, std::u16string(text)});
}

void StoreLastResult(const EngineResult& result) { CurrentEngine::Store(result); }

uint32_t CopyWideTextOut(std::u16string_view text, char16_t* buffer, uint32_t bufferBytes) {
    // Empty text returns 0, not the two terminator bytes, and leaves the buffer untouched.
    if (text.empty()) return 0;
    if (buffer != nullptr && bufferBytes != 0) {
        std::memset(buffer, 0, bufferBytes);
        // Whole characters only, and never into the last two bytes (the terminator); a
        // buffer of one byte takes no character at all.
        const size_t room = bufferBytes >= 2 ? (bufferBytes - 2) / sizeof(char16_t) : 0;
        const size_t count = std::min(text.size(), room);
        std::memcpy(buffer, text.data(), count * sizeof(char16_t));
    }
    // Returns the bytes the whole text needs with its terminator, whatever fitted, so "hello"
    // gives 12 and a caller can compare this with bufferBytes.
    return static_cast<uint32_t>(text.size() * sizeof(char16_t) + sizeof(char16_t));
}

}  // namespace SLTDLibV2
