#include "legacy/legacy_overwrite_policy.h"

namespace SLTDLibV1 {
namespace {

constexpr uint64_t kTicksPerSecond = 10'000'000;
constexpr int32_t kOverwrite = 1;
constexpr int32_t kOverwriteAll = 2;
constexpr int32_t kSkipAll = 4;

// Both times are moved to local time by the same offset, which leaves their order in whole
// seconds as it is in UTC.
uint64_t WholeSeconds(SLTDLibV2::FileTime time) { return time.Value() / kTicksPerSecond; }

}  // namespace

bool CLegacyOverwritePolicy::ShouldOverwrite(const std::string& target, const SLTDLibV2::AttributeData& existing,
                                             const SLTDLibV2::AttributeData& stored, LegacyNotifier& notifier) {
    if (!m_ask) return true;
    if (m_overwriteAll && WholeSeconds(stored.lastWrite) >= WholeSeconds(existing.lastWrite)) return true;
    if (m_answer == kOverwriteAll) return true;
    if (m_answer == kSkipAll) return false;

    LegacyOverwriteQuestion question;
    question.targetPath = target.c_str();
    if (m_overwriteAll) question.existing = existing;
    question.stored = stored;
    m_answer = notifier.AskOverwrite(question);
    return m_answer == kOverwrite || m_answer == kOverwriteAll;
}

}  // namespace SLTDLibV1
