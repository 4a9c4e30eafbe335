#pragma once
// An engine's last result pair and text, read after a job or query, and its translation
// into a message and an exit status. Both engines answer with the same kinds and codes.
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/error_text.h"
#include "cli/exit_status.h"
#include "engine/engine_result.h"
#include "legacy/legacy_result.h"

namespace Cli {

namespace ResultKind = SLTDLibV2::ResultKind;
namespace EngineCode = SLTDLibV2::EngineCode;

struct EngineOutcome {
    int32_t kind = ResultKind::kSuccess;
    int32_t code = 0;
    std::u16string text;  // for an operating-system error: the path concerned

    // An engine refusal with that code.
    static EngineOutcome Refusal(int32_t engineCode) { return {ResultKind::kEngine, engineCode, {}}; }

    bool Succeeded() const { return kind == ResultKind::kSuccess; }
    bool IsOsError() const { return kind == ResultKind::kOsError; }
    bool Is(int32_t engineCode) const { return kind == ResultKind::kEngine && code == engineCode; }
};

// Reads the current engine's GetLastResult and GetLastResultText.
EngineOutcome LastEngineOutcome();
// The same for the legacy engine (its text converted from code page 932).
EngineOutcome LastLegacyOutcome();

// The exit status for a failed outcome.
ExitStatus StatusFor(const EngineOutcome& outcome, Activity activity);

// The cause sentence for a failed outcome.
std::string CauseFor(const EngineOutcome& outcome, Activity activity);

// Prints "vaultrix: error: <file>: <cause>" (the file is the outcome's path for file-system
// failures, otherwise the given subject), with a hint where one helps; returns the status.
ExitStatus ReportOutcome(const EngineOutcome& outcome, std::u16string_view subject, Activity activity);

}  // namespace Cli
