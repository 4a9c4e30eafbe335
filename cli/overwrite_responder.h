#pragma once
// Answers the engine's question whether an existing file may be replaced: on a terminal by
// asking the user (yes / no / all / none / cancel), otherwise by a fixed rule.
#include <cstdint>
#include <string_view>

#include "engine/progress_records.h"

namespace Cli {

class ProgressDisplay;

class OverwriteResponder {
public:
    enum class Mode {
        kAsk,   // ask on the terminal
        kSkip,  // answer "no" (keep the existing file) to every question, without asking
    };

    explicit OverwriteResponder(Mode mode) : m_mode(mode) {}

    // 1 overwrite, 2 overwrite all, 3 skip, 4 skip all, -1 cancel.
    int32_t Answer(const SLTDLibV2::OverwriteQuestionRecord& question, ProgressDisplay& progress);
    // Files kept because of a "no" answer (those the engine skips after "none" are not asked about).
    uint32_t SkippedCount() const { return m_skipped; }

private:
    int32_t Ask(const SLTDLibV2::OverwriteQuestionRecord& question, ProgressDisplay& progress);

    Mode m_mode;
    uint32_t m_skipped = 0;
};

// The answer for a typed reply ("y", "yes", "n", "no", "a", "all", "o", "none", "c",
// "cancel", any letter case); 0 when the reply means nothing.
int32_t OverwriteAnswerForReply(std::string_view reply);

}  // namespace Cli
