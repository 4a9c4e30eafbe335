#pragma once
// Checked conversions between UTF-16 and the OEM code page (932 on the systems we serve).
// A text converts only when every character has an exact form and converts back to the
// same text; otherwise the caller gets nullopt and keeps what it had. (UTF-8 conversions
// are platform/utf.h.)
#include <optional>
#include <string>
#include <string_view>

namespace CodePage {

std::optional<std::string> Utf16ToOem(std::u16string_view text);
std::optional<std::u16string> OemToUtf16(std::string_view text);

}  // namespace CodePage
