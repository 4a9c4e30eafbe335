#pragma once
// Between the tool's UTF-16 texts and the legacy engine's 8-bit ones (code page 932): exact
// conversions, so that no character is silently replaced, and the report of a text that has
// no code-page form.
#include <optional>
#include <string>
#include <string_view>

#include "cli/exit_status.h"

namespace Cli {

// The code-page form of the text; nullopt when a character has none.
std::optional<std::string> ToLegacyText(std::u16string_view text);

// The UTF-16 form of an 8-bit text; a byte sequence that is no character becomes U+FFFD.
std::u16string FromLegacyText(std::string_view text);

// Reports "<subject>: <what> has characters outside code page 932 ..." and the hint; returns
// kUnrepresentable.
ExitStatus ReportNotLegacyText(std::u16string_view subject, std::string_view what, std::string_view hint);

}  // namespace Cli
