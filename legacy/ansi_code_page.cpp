#include "legacy/ansi_code_page.h"

#include <optional>

#include "platform/code_page.h"

namespace SLTDLibV1::AnsiCodePage {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string FromWide(std::u16string_view text) {
    using Platform::CodePage;
    if (std::optional<std::string> whole = Platform::Utf16ToCodePage(CodePage::kAnsi, text)) return *whole;
    // Character by character: the ones without an exact form become "?".
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) length = 2;
        const std::optional<std::string> one = Platform::Utf16ToCodePage(CodePage::kAnsi, text.substr(i, length));
        // As on Windows: a mark for each UTF-16 unit of a character without a form.
        out += one ? *one : std::string(length, '?');
        i += length;
    }
    return out;
}

}  // namespace SLTDLibV1::AnsiCodePage
