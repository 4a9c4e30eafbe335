#pragma once
// The engine's last result pair and text, read after a job or query, and its translation
// into a message and an exit status.
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/error_text.h"
#include "cli/exit_status.h"

namespace Cli {

struct EngineOutcome {
    int32_t kind = 0;  // 0 success, 1 engine code, 2 Windows error number
    int32_t code = 0;
    std::u16string text;  // for kind 2: the path concerned

    bool Succeeded() const { return kind == 0; }
    bool Is(int32_t k, int32_t c) const { return kind == k && code == c; }
};

// Reads GetLastResult and GetLastResultText.
EngineOutcome LastEngineOutcome();

// The exit status for a failed outcome.
ExitStatus StatusFor(const EngineOutcome& outcome, Activity activity);

// The cause sentence for a failed outcome.
std::string CauseFor(const EngineOutcome& outcome, Activity activity);

// Prints "vaultrix: error: <file>: <cause>" (the file is the outcome's path for file-system
// failures, otherwise the given subject), with a hint where one helps; returns the status.
ExitStatus ReportOutcome(const EngineOutcome& outcome, std::u16string_view subject, Activity activity);

}  // namespace Cli
