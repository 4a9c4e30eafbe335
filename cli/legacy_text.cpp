/*
 * Converts between UTF-16 and the legacy engine's 8-bit texts through the platform's ANSI code
 * page, and reports a text that has no such form with the kUnrepresentable status.
 */
#include "cli/legacy_text.h"

#include "cli/report.h"
#include "legacy/ansi_text.h"
#include "platform/code_page.h"

namespace Cli {

std::optional<std::string> ToLegacyText(std::u16string_view text) {
    return Platform::Utf16ToCodePage(Platform::CodePage::kAnsi, text);
}

std::u16string FromLegacyText(std::string_view text) {
    if (auto wide = Platform::CodePageToUtf16(Platform::CodePage::kAnsi, text)) return *wide;
    // When the whole text fails to convert, each character, as long as AnsiCharLength measures it,
    // is converted alone, so one bad sequence costs one U+FFFD and the rest of the text is kept.
    std::u16string wide;
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = SLTDLibV1::AnsiCharLength(text, pos);
        auto piece = Platform::CodePageToUtf16(Platform::CodePage::kAnsi, text.substr(pos, length));
        wide += piece ? *piece : u"\uFFFD";
        pos += length;
    }
    return wide;
}

ExitStatus ReportNotLegacyText(std::u16string_view subject, std::string_view what, std::string_view hint) {
    ReportError(subject, std::string(what) + " has characters outside code page 932 (Shift_JIS), which the legacy format cannot hold");
    ReportHint(hint);
    return ExitStatus::kUnrepresentable;
}

}  // namespace Cli
