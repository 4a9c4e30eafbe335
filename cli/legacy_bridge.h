#pragma once
// Between the tool's UTF-16 texts and the legacy engine's 8-bit ones (code page 932): exact
// conversions, so that no character is silently replaced, and the legacy engine's last
// result in the form the tool reports.
#include <optional>
#include <string>
#include <string_view>

#include "cli/engine_outcome.h"

namespace Cli {

// The code-page form of the text; nullopt when a character has none.
std::optional<std::string> ToLegacyText(std::u16string_view text);

// The UTF-16 form of an 8-bit text; a byte sequence that is no character becomes U+FFFD.
std::u16string FromLegacyText(std::string_view text);

// Reads the legacy engine's GetLastResult and GetLastResultText.
EngineOutcome LastLegacyOutcome();

// Reports "<subject>: <what> has characters outside code page 932 ..." and the hint; returns
// kUnrepresentable.
ExitStatus ReportNotLegacyText(std::u16string_view subject, std::string_view what, std::string_view hint);

}  // namespace Cli
