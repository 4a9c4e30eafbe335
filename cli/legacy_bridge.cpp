/*
 * Converts between UTF-16 and the 8-bit kAnsi code page the legacy engine uses, reads that
 * engine's last result, and reports texts the legacy format cannot hold.
 */
#include "cli/legacy_bridge.h"

#include <vector>

#include "cli/report.h"
#include "legacy/ansi_text.h"
#include "legacy/legacy_engine_api.h"
#include "platform/code_page.h"

namespace Cli {

std::optional<std::string> ToLegacyText(std::u16string_view text) {
    return Platform::Utf16ToCodePage(Platform::CodePage::kAnsi, text);
}

std::u16string FromLegacyText(std::string_view text) {
    // The whole text is tried first. If that fails, it is converted one character at a time, using
    // AnsiCharLength so that multi-byte characters stay together. A piece that fails becomes
    // U+FFFD, so three characters with a bad middle one give the first, U+FFFD, then the third.
    if (auto wide = Platform::CodePageToUtf16(Platform::CodePage::kAnsi, text)) return *wide;
    std::u16string wide;
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = SLTDLibV1::AnsiCharLength(text, pos);
        auto piece = Platform::CodePageToUtf16(Platform::CodePage::kAnsi, text.substr(pos, length));
        wide += piece ? *piece : u"\uFFFD";
        pos += length;
    }
    return wide;
}

EngineOutcome LastLegacyOutcome() {
    EngineOutcome outcome;
    int32_t pair[2] = {0, 0};
    SLTDLibV1::GetLastResult(pair);
    outcome.kind = pair[0];
    outcome.code = pair[1];
    const uint32_t bytes = SLTDLibV1::GetLastResultText(nullptr, 0);
    // A size of 1 or less is only a terminator, and the text stays empty.
    if (bytes > 1) {
        // The buffer starts zero-filled, and FromLegacyText reads buffer.data() only up to its
        // first zero byte.
        std::vector<char> buffer(bytes, '\0');
        SLTDLibV1::GetLastResultText(buffer.data(), bytes);
        outcome.text = FromLegacyText(buffer.data());
    }
    return outcome;
}

// The error is printed first, then the hint, and kUnrepresentable is always returned.
ExitStatus ReportNotLegacyText(std::u16string_view subject, std::string_view what, std::string_view hint) {
    ReportError(subject, std::string(what) + " has characters outside code page 932 (Shift_JIS), which the legacy format cannot hold");
    ReportHint(hint);
    return ExitStatus::kUnrepresentable;
}

}  // namespace Cli
