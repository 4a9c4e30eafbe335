#include "app/job_failure_text.h"

#include "app/job_text.h"
#include "res/string_ids.h"

namespace {
// Result kinds and the engine codes this message tells apart.
constexpr int32_t kEngineResult = 1;
constexpr int32_t kSystemResult = 2;
constexpr int32_t kStoppedOnRequest = 12;
constexpr int32_t kLegacyNameNotRepresentable = 3;
constexpr int32_t kJobFailed = 10;
}  // namespace

template <class Char>
std::basic_string<Char> JobFailureText(JobDirection direction, int32_t kind, int32_t code,
                                       const std::basic_string<Char>& resultText) {
    if (kind == kEngineResult && code == kStoppedOnRequest) return LoadJobText<Char>(StringId::kJobStopped);
    // Only the legacy engine (ANSI) uses code 3 for a name its code page cannot hold.
    if (sizeof(Char) == 1 && direction == JobDirection::kEncrypt && kind == kEngineResult &&
        code == kLegacyNameNotRepresentable) {
        return LoadJobText<Char>(StringId::kLegacyUnicodeName);
    }
    // The current engine (wide) gives a text with a failed decryption only when it stopped at
    // a damaged entry: the entry's path in the container heads the message.
    if (sizeof(Char) == 2 && direction == JobDirection::kDecrypt && kind == kEngineResult && code == kJobFailed &&
        !resultText.empty()) {
        return resultText + static_cast<Char>('\n') + LoadJobText<Char>(StringId::kDecryptionFailed);
    }
    if (kind == kSystemResult) {
        return JobFileAccessMessage<Char>(static_cast<uint32_t>(code), resultText, FileAccessAdvice::kLongPath);
    }
    return LoadJobText<Char>(direction == JobDirection::kEncrypt ? StringId::kEncryptionFailed
                                                                 : StringId::kDecryptionFailed);
}

template std::string JobFailureText<char>(JobDirection, int32_t, int32_t, const std::string&);
template std::u16string JobFailureText<char16_t>(JobDirection, int32_t, int32_t, const std::u16string&);
