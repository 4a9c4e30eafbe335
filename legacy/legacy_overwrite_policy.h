#pragma once
// Whether a restored file may replace one that exists: the job's "AO" flags and the answer
// the user may give once for all later files.
#include <string>

#include "platform/attribute_data.h"
#include "legacy/legacy_notifier.h"

namespace SLTDLibV1 {

class CLegacyOverwritePolicy {
public:
    // ask off: overwrite without asking. overwriteAll on: overwrite without asking when the
    // stored last-write time (whole seconds) is not earlier than the existing file's, else
    // ask. Otherwise ask.
    CLegacyOverwritePolicy(bool ask, bool overwriteAll) : m_ask(ask), m_overwriteAll(overwriteAll) {}

    // True to overwrite, false to skip. An earlier answer 2 (overwrite all) or 4 (skip all)
    // decides without a question; otherwise notification 16 is sent, carrying the existing
    // file's attribute data only when overwrite-all is on, and its answer is remembered.
    bool ShouldOverwrite(const std::string& target, const SLTDLibV2::AttributeData& existing,
                         const SLTDLibV2::AttributeData& stored, LegacyNotifier& notifier);

private:
    bool m_ask;
    bool m_overwriteAll;
    int32_t m_answer = 0;  // the last answer of this job, 0 before the first
};

}  // namespace SLTDLibV1
