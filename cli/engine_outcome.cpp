/*
 * Reads an engine's last result pair and text into an EngineOutcome, and turns a failed outcome
 * into an exit status, a cause sentence and a printed error with an optional hint. ReadLastOutcome
 * serves both engines. It fills a buffer the caller owns, and the caller converts that buffer to
 * UTF-16: the current engine's text is taken as it is, the legacy engine's goes through
 * FromLegacyText. ReportOutcome prints the cause from CauseFor and then returns StatusFor, so the
 * message and the status both come from the same kind and code.
 */
#include "cli/engine_outcome.h"

#include <vector>

#include "cli/legacy_text.h"
#include "cli/report.h"
#include "engine/engine_api.h"
#include "legacy/legacy_engine_api.h"
#include "platform/os_error.h"

namespace Cli {

namespace {

// An engine's last result pair; its result text goes into `text`, zero-terminated (just the
// terminator when there is none).
template <class Char>
EngineOutcome ReadLastOutcome(void (*getLastResult)(int32_t[2]), uint32_t (*getLastResultText)(Char*, uint32_t),
                              std::vector<Char>& text) {
    int32_t pair[2] = {0, 0};
    getLastResult(pair);
    // A null buffer with size zero asks only for the text's size in bytes. Anything under two
    // characters counts as no text, for example 2 bytes for char16_t, which is just a terminator.
    // A size of 10 bytes would give 5 char16_t units.
    const uint32_t bytes = getLastResultText(nullptr, 0);
    if (bytes >= 2 * sizeof(Char)) {
        text.assign(bytes / sizeof(Char), Char{0});
        getLastResultText(text.data(), bytes);
    } else {
        text.assign(1, Char{0});
    }
    // The text field is left empty here because each engine's text needs a different conversion.
    // The callers fill it from `text`.
    return {pair[0], pair[1], {}};
}

}  // namespace

EngineOutcome LastEngineOutcome() {
    std::vector<char16_t> text;
    EngineOutcome outcome = ReadLastOutcome(SLTDLibV2::GetLastResult, SLTDLibV2::GetLastResultText, text);
    // The buffer is zero-terminated, so the string is read up to its first zero. An empty result
    // leaves the text empty.
    outcome.text = text.data();
    return outcome;
}

EngineOutcome LastLegacyOutcome() {
    std::vector<char> text;
    EngineOutcome outcome = ReadLastOutcome(SLTDLibV1::GetLastResult, SLTDLibV1::GetLastResultText, text);
    outcome.text = FromLegacyText(text.data());
    return outcome;
}

// A success maps to kOk, and every operating-system error maps to kFileSystem whatever its number.
// Any other kind is switched on its code as an engine code.
ExitStatus StatusFor(const EngineOutcome& outcome, Activity activity) {
    if (outcome.Succeeded()) return ExitStatus::kOk;
    if (outcome.IsOsError()) return ExitStatus::kFileSystem;
    switch (outcome.code) {
        case EngineCode::kNotContainer:
        case EngineCode::kBadVersion: return ExitStatus::kNotContainer;
        case EngineCode::kUnrepresentableName: return ExitStatus::kUnrepresentable;
        case EngineCode::kWrongPassword:
        case EngineCode::kNoCipherChunk: return ExitStatus::kWrongKey;
        // Code kJobFailed while writing is a failure of the engine itself. While reading it means
        // the container is damaged.
        case EngineCode::kJobFailed: return activity == Activity::kCreate ? ExitStatus::kFailure : ExitStatus::kDamaged;
        case EngineCode::kCancelled: return ExitStatus::kCancelled;
        default: return ExitStatus::kFailure;
    }
}

std::string CauseFor(const EngineOutcome& outcome, Activity activity) {
    // For an operating-system error the code holds a Windows error number, which is looked up
    // unsigned.
    if (outcome.IsOsError()) return WindowsErrorText(static_cast<uint32_t>(outcome.code));
    return EngineCodeText(outcome.code, activity);
}

ExitStatus ReportOutcome(const EngineOutcome& outcome, std::u16string_view subject, Activity activity) {
    // Only an operating-system error that came with a path names that path. Engine refusals, and
    // errors without a path, name the caller's subject.
    std::u16string_view file = outcome.IsOsError() && !outcome.text.empty() ? std::u16string_view(outcome.text) : subject;
    ReportError(file, CauseFor(outcome, activity));
    // The first matching branch gives the only hint, and an outcome that matches none prints no
    // hint. For example, kFileExists while creating reaches the --force hint, but only because
    // kFilenameExcedRange did not match first.
    if (outcome.IsOsError() && outcome.code == static_cast<int32_t>(Platform::WinError::kFilenameExcedRange)) {
        ReportHint("shorten the file or folder names, or choose an output folder with a shorter path");
    } else if (outcome.Is(EngineCode::kNoCipherChunk)) {
        ReportHint("try --identity on the machine the container was made for");
    } else if (outcome.Is(EngineCode::kUnrepresentableName)) {
        ReportHint("rename it, or leave out --legacy to write the current format, which holds any name");
    } else if (activity == Activity::kCreate && outcome.IsOsError() &&
               outcome.code == static_cast<int32_t>(Platform::WinError::kFileExists)) {
        ReportHint("use --force to replace it");
    } else if (outcome.Is(EngineCode::kBadVersion)) {
        ReportHint("'vaultrix info' shows the container's format version and cipher parameters");
    }
    // The status comes from the same outcome and activity as the message printed above.
    return StatusFor(outcome, activity);
}

}  // namespace Cli
