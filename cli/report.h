#pragma once
// The tool's messages on standard error: "vaultrix: error: <file>: <cause>" and
// "vaultrix: hint: <advice>". Subjects (paths, names from containers) are shown with their
// control characters escaped, so that a hostile name cannot move the cursor.
#include <string_view>

namespace Cli {

void ReportError(std::string_view cause);
void ReportError(std::u16string_view subject, std::string_view cause);
void ReportHint(std::string_view advice);
// "vaultrix: warning: <subject>: <cause>" for something done that the user should know of;
// the subject is shown with its control characters escaped.
void ReportWarning(std::u16string_view subject, std::string_view cause);
// "vaultrix: <text>" for notes that are neither errors nor hints.
void ReportNote(std::string_view text);
// "vaultrix: note: <subject>: <text>", the subject shown with its control characters escaped.
void ReportNote(std::u16string_view subject, std::string_view text);

}  // namespace Cli
