/*
 * Writes each message to standard error through WriteText, with the tool's prefix and a level
 * word; subjects pass through PrintableText so their control characters are escaped.
 */
#include "cli/report.h"

#include <string>

#include "cli/console.h"
#include "cli/text_format.h"

namespace Cli {

void ReportError(std::string_view cause) {
    WriteText(Stream::kErr, "vaultrix: error: " + std::string(cause) + "\n");
}

void ReportError(std::u16string_view subject, std::string_view cause) {
    // An empty subject prints the plain form, with no leading ": ".
    if (subject.empty()) return ReportError(cause);
    ReportError(PrintableText(subject) + ": " + std::string(cause));
}

void ReportHint(std::string_view advice) { WriteText(Stream::kErr, "vaultrix: hint: " + std::string(advice) + "\n"); }

void ReportWarning(std::u16string_view subject, std::string_view cause) {
    WriteText(Stream::kErr, "vaultrix: warning: " + PrintableText(subject) + ": " + std::string(cause) + "\n");
}

void ReportNote(std::string_view text) { WriteText(Stream::kErr, "vaultrix: " + std::string(text) + "\n"); }

void ReportNote(std::u16string_view subject, std::string_view text) {
    // Goes through the plain form, so "note: " comes after the tool's prefix.
    ReportNote("note: " + PrintableText(subject) + ": " + std::string(text));
}

}  // namespace Cli
