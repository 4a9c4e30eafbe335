#pragma once
// The legacy engine's rule for names the ANSI code page cannot hold. (The code page itself,
// with its checked conversions and lead bytes, is platform/code_page.h.)
#include <string>
#include <string_view>

namespace SLTDLibV1::AnsiCodePage {

// The 8-bit form of a UTF-16 text. A character without an exact form in the code page (and
// an unpaired surrogate) comes out as "?", one for each UTF-16 unit, which no real file name
// contains: callers look for it to find names the code page cannot hold.
std::string FromWide(std::u16string_view text);

}  // namespace SLTDLibV1::AnsiCodePage
