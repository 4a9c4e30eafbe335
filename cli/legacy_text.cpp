#include "cli/legacy_text.h"

#include "cli/report.h"
#include "legacy/ansi_code_page.h"
#include "legacy/ansi_text.h"

namespace Cli {

std::optional<std::string> ToLegacyText(std::u16string_view text) {
    // A character without a code-page form comes out as "?"; converting back shows it.
    std::string ansi = SLTDLibV1::AnsiCodePage::FromWide(text);
    std::optional<std::u16string> back = SLTDLibV1::AnsiCodePage::ToWide(ansi);
    if (!back || *back != text) return std::nullopt;
    return ansi;
}

std::u16string FromLegacyText(std::string_view text) {
    if (auto wide = SLTDLibV1::AnsiCodePage::ToWide(text)) return *wide;
    std::u16string wide;
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = SLTDLibV1::AnsiCharLength(text, pos);
        auto piece = SLTDLibV1::AnsiCodePage::ToWide(text.substr(pos, length));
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
