#pragma once
// Human-readable sizes, rates, durations and file times for the tool's output.
#include <cstdint>
#include <string>

#include "platform/attribute_data.h"

namespace Cli {

// "512 B", "1.5 KiB", "20.0 MiB", "3.2 GiB".
std::string FormatSize(uint64_t bytes);

// "0:07", "12:34", "1:02:03".
std::string FormatDuration(uint64_t seconds);

// The time in local time as "YYYY-MM-DD HH:MM:SS"; "-" for a zero or unrepresentable time.
std::string FormatFileTime(SLTDLibV2::FileTime time);

// "RHSDA" letters for the attribute bits that are set, "-" for those that are not.
std::string FormatAttributes(uint32_t attributes);

// The text with every character that would move the cursor or change the terminal
// (control characters) shown as the escape \xNN of its code; names come from containers and
// may be hostile.
std::string PrintableText(std::u16string_view text);

// The text in UTF-8 between single quotes, for messages that show what the user typed.
std::string Quoted(std::u16string_view text);

}  // namespace Cli
