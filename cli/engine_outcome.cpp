#include "cli/engine_outcome.h"

#include <vector>

#include "cli/report.h"
#include "engine/engine_api.h"
#include "platform/os_error.h"

namespace Cli {

EngineOutcome LastEngineOutcome() {
    EngineOutcome outcome;
    int32_t pair[2] = {0, 0};
    SLTDLibV2::GetLastResult(pair);
    outcome.kind = pair[0];
    outcome.code = pair[1];
    uint32_t bytes = SLTDLibV2::GetLastResultText(nullptr, 0);
    if (bytes >= 2) {
        std::vector<char16_t> buffer(bytes / 2, u'\0');
        SLTDLibV2::GetLastResultText(buffer.data(), bytes);
        outcome.text = buffer.data();
    }
    return outcome;
}

ExitStatus StatusFor(const EngineOutcome& outcome, Activity activity) {
    if (outcome.kind == 0) return ExitStatus::kOk;
    if (outcome.kind == 2) return ExitStatus::kFileSystem;
    switch (outcome.code) {
        case 1:
        case 2: return ExitStatus::kNotContainer;
        case 3: return ExitStatus::kUnrepresentable;
        case 6:
        case 7: return ExitStatus::kWrongKey;
        case 10: return activity == Activity::kRead ? ExitStatus::kDamaged : ExitStatus::kFailure;
        case 12: return ExitStatus::kCancelled;
        default: return ExitStatus::kFailure;
    }
}

std::string CauseFor(const EngineOutcome& outcome, Activity activity) {
    if (outcome.kind == 2) return WindowsErrorText(static_cast<uint32_t>(outcome.code));
    return EngineCodeText(outcome.code, activity);
}

ExitStatus ReportOutcome(const EngineOutcome& outcome, std::u16string_view subject, Activity activity) {
    std::u16string_view file = outcome.kind == 2 && !outcome.text.empty() ? std::u16string_view(outcome.text) : subject;
    ReportError(file, CauseFor(outcome, activity));
    if (outcome.kind == 2 && outcome.code == static_cast<int32_t>(Platform::WinError::kFilenameExcedRange)) {
        ReportHint("shorten the file or folder names, or choose an output folder with a shorter path");
    } else if (outcome.Is(1, 7)) {
        ReportHint("try --identity on the machine the container was made for");
    } else if (outcome.Is(1, 3)) {
        ReportHint("rename it, or leave out --legacy to write the current format, which holds any name");
    } else if (outcome.Is(1, 2)) {
        ReportHint("'vaultrix info' shows the container's format version and cipher parameters");
    }
    return StatusFor(outcome, activity);
}

}  // namespace Cli
