/*
 * Decides whether each existing destination file is replaced, asking the notifier only when
 * neither the options nor an all-answer settle it.
 */
#include "engine/overwrite_policy.h"

namespace SLTDLibV2 {

namespace {

constexpr uint64_t kTicksPerSecond = 10'000'000;

// At 10,000,000 ticks a second, 25,000,000 and 29,999,999 both give 2, so times within one second
// count as equal.
uint64_t WholeSeconds(FileTime time) { return time.Value() / kTicksPerSecond; }

}  // namespace

bool COverwritePolicy::ShouldOverwrite(const std::u16string& destination, const AttributeData& existing,
                                       const AttributeData& stored, JobNotifier& notifier) {
    if (!m_ask) return true;
    if (m_newerOnly && WholeSeconds(stored.lastWrite) >= WholeSeconds(existing.lastWrite)) return true;
    if (m_standing == OverwriteAnswer::OverwriteAll) return true;
    if (m_standing == OverwriteAnswer::SkipAll) return false;

    OverwriteQuestionRecord question;
    question.destinationPath = destination.c_str();
    question.existing = existing;
    question.stored = stored;
    // A single Overwrite or Skip is stored too, but it matches neither all-answer, so the next
    // file is asked again.
    m_standing = notifier.AskOverwrite(question);
    return m_standing == OverwriteAnswer::Overwrite || m_standing == OverwriteAnswer::OverwriteAll;
}

}  // namespace SLTDLibV2
