#pragma once
// Whether a restored file may replace one that exists already: the job's overwrite option
// (ask, overwrite, or ask only when the existing file is newer) and the standing answer the
// user may give once for all later files.
#include <optional>
#include <string>

#include "platform/attribute_data.h"
#include "engine/job_notifier.h"

namespace SLTDLibV2 {

class COverwritePolicy {
public:
    // ask off: overwrite without asking. ask on: ask for every existing file, or with
    // newerOnly only when the stored last-write time (to the second) is earlier than the
    // existing file's, otherwise overwrite.
    COverwritePolicy(bool ask, bool newerOnly) : m_ask(ask), m_newerOnly(newerOnly) {}

    // True to overwrite, false to skip. A standing answer of "overwrite all" or "skip all"
    // decides without a question; otherwise the question is sent and its answer stands
    // from then on. An answer outside 1..4 cancels the job (thrown by the notifier).
    bool ShouldOverwrite(const std::u16string& destination, const AttributeData& existing, const AttributeData& stored,
                         JobNotifier& notifier);

private:
    bool m_ask;
    bool m_newerOnly;
    std::optional<OverwriteAnswer> m_standing;
};

}  // namespace SLTDLibV2
