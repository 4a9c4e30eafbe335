/*
 * Asks the legacy engine what an ANSI path is and turns its answer into a kind plus a message.
 * Lost characters are refused first. A probe result of 1 gives a container with its long path,
 * resolved through UTF-16 and converted back to ANSI. Otherwise the engine's last result pair
 * (kind, code) picks plain, a resource-string error or an OS-error message, and any other kind
 * gives kNothing.
 */
#include "platform/code_page.h"
#include "app/legacy_path_class.h"

#include <optional>
#include <vector>

#include "app/error_text.h"
#include "app/long_path.h"
#include "legacy/ansi_code_page.h"
#include "legacy/ansi_text.h"
#include "legacy/legacy_engine_api.h"
#include "legacy/legacy_result.h"
#include "platform/os_error.h"
#include "res/string_ids.h"
#include "settings/resource_string.h"

namespace {

// An error record has an empty longPath.
LegacyPathClass Error(std::string text) { return {LegacyPathClass::kError, {}, std::move(text)}; }

std::string LegacyResultText() {
    // Two calls: the first, with no buffer, returns the size needed; the second fills a buffer of
    // that size. A size of 0 gives empty text.
    const uint32_t size = SLTDLibV1::GetLastResultText(nullptr, 0);
    if (size == 0) return {};
    std::vector<char> buffer(size);
    SLTDLibV1::GetLastResultText(buffer.data(), size);
    // The string is built from the buffer's start, so it ends at the first NUL.
    return std::string(buffer.data());
}

}  // namespace

LegacyPathClass ClassifyLegacyPath(const std::string& path) {
    if (SLTDLibV1::HasLostCharacter(path)) return Error(LoadResourceStringA(StringId::kLegacyUnicodeName));
    if (SLTDLibV1::ProbeContainer(path.c_str()) == 1) {
        const std::optional<std::u16string> wide = Platform::CodePageToUtf16(Platform::CodePage::kAnsi, path);
        // A failed ANSI-to-UTF-16 conversion passes an empty path on.
        const LongPathResult longPath = LongPathOf(wide.value_or(u""));
        if (longPath.error != 0) return Error(FileAccessMessageA(longPath.error, path, FileAccessAdvice::kLongPath));
        return {LegacyPathClass::kContainer, SLTDLibV1::AnsiCodePage::FromWide(longPath.path), {}};
    }
    int32_t result[2] = {};
    SLTDLibV1::GetLastResult(result);
    // result[0] is the kind of result and result[1] the code within that kind.
    const int32_t kind = result[0], code = result[1];
    if (kind == SLTDLibV2::ResultKind::kEngine) {
        if (code == SLTDLibV2::EngineCode::kNotContainer) return {LegacyPathClass::kPlain, {}, {}};
        return Error(LoadResourceStringA(code == SLTDLibV2::EngineCode::kUnrepresentableName
                                             ? StringId::kLegacyUnicodeName
                                             : StringId::kOtherVersion));
    }
    if (kind == SLTDLibV2::ResultKind::kOsError) {
        // For an OS error, the path in the message is the engine's own result text, not the path
        // that was probed.
        return Error(FileAccessMessageA(static_cast<uint32_t>(code), LegacyResultText(), FileAccessAdvice::kLongPath));
    }
    if (kind == SLTDLibV2::ResultKind::kSuccess) {
        // The engine reported success even though the probe did not return 1, so the operating
        // system's last error is consulted; with no error, the error record carries empty text.
        const uint32_t error = Platform::LastOsError();
        return Error(error != 0 ? FileAccessMessageA(error, path) : std::string());
    }
    // An unknown result kind gives a default record, which is kNothing.
    return {};
}
