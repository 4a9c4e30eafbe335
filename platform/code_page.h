#pragma once
// Checked conversions between UTF-16 and the system's 8-bit code pages: the ANSI code page
// (the legacy format's names) and the OEM code page (the settings file's texts). Both are 932
// on the systems we serve; POSIX has neither of its own, so code page 932 stands in for both
// there. (UTF-8 conversions are platform/utf.h.)
//
// A text converts only when every character has an exact form and converts back to the same
// text: a code page maps some characters onto one form (WAVE DASH and FULLWIDTH TILDE), and a
// name that would come back as another character must not be written as if it were the same.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

enum class CodePage { kAnsi, kOem };

// The exact code-page form of text; nullopt when a character has none (an unpaired surrogate
// included).
std::optional<std::string> Utf16ToCodePage(CodePage codePage, std::u16string_view text);

// The UTF-16 form of code-page bytes; nullopt when a byte sequence is no character of the
// code page (a lone lead byte, an unassigned code).
std::optional<std::u16string> CodePageToUtf16(CodePage codePage, std::string_view text);

// True when the byte begins a double-byte character of the ANSI code page.
bool IsAnsiLeadByte(uint8_t byte);

}  // namespace Platform
