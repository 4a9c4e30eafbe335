/*
 * Converts between UTF-16 and the system OEM code page. Each Win32 conversion call runs twice:
 * once to size the output and once to fill it. Encoding refuses default characters and best-fit
 * substitutions, then decodes the result and requires it to equal the input.
 */
#include <windows.h>

#include "settings/code_page.h"

namespace CodePage {
namespace {
// MB_ERR_INVALID_CHARS makes invalid bytes fail the call instead of becoming replacement
// characters.
constexpr DWORD kToWideFlags = MB_PRECOMPOSED | MB_ERR_INVALID_CHARS;

std::optional<std::u16string> ToWide(std::string_view text) {
    // A zero length makes the sizing call fail, so empty text is answered here.
    if (text.empty()) return std::u16string();
    const int length = static_cast<int>(text.size());
    int needed = MultiByteToWideChar(CP_OEMCP, kToWideFlags, text.data(), length, nullptr, 0);
    if (needed <= 0) return std::nullopt;
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    if (MultiByteToWideChar(CP_OEMCP, kToWideFlags, text.data(), length, reinterpret_cast<wchar_t*>(wide.data()),
                            needed) != needed)
        return std::nullopt;
    return wide;
}
}  // namespace

std::optional<std::string> Utf16ToOem(std::u16string_view text) {
    // Same empty-input handling as ToWide: the sizing call would otherwise fail.
    if (text.empty()) return std::string();
    // wchar_t is 16-bit on Windows, so the char16_t data can be passed unchanged.
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    int needed = WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr, &usedDefault);
    if (needed <= 0 || usedDefault) return std::nullopt;
    std::string oem(static_cast<size_t>(needed), '\0');
    if (WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide, length, oem.data(), needed, nullptr,
                            &usedDefault) != needed ||
        usedDefault)
        return std::nullopt;
    // A character the code page only approximates would come back as another one.
    auto back = ToWide(oem);
    if (!back || *back != text) return std::nullopt;
    return oem;
}

std::optional<std::u16string> OemToUtf16(std::string_view text) { return ToWide(text); }

}  // namespace CodePage
