// The system's code pages through MultiByteToWideChar and WideCharToMultiByte.
#include <windows.h>

#include "platform/code_page.h"

namespace Platform {
namespace {

UINT SystemCodePage(CodePage codePage) { return codePage == CodePage::kAnsi ? CP_ACP : CP_OEMCP; }

}  // namespace

std::optional<std::u16string> CodePageToUtf16(CodePage codePage, std::string_view text) {
    if (text.empty()) return std::u16string();
    const UINT system = SystemCodePage(codePage);
    const int length = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(system, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (needed <= 0) return std::nullopt;
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    if (MultiByteToWideChar(system, MB_ERR_INVALID_CHARS, text.data(), length, reinterpret_cast<wchar_t*>(wide.data()),
                            needed) != needed) {
        return std::nullopt;
    }
    return wide;
}

std::optional<std::string> Utf16ToCodePage(CodePage codePage, std::u16string_view text) {
    if (text.empty()) return std::string();
    const UINT system = SystemCodePage(codePage);
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    // No best fit: a character the code page lacks is refused, never turned into a look-alike.
    BOOL usedDefault = FALSE;
    const int needed = WideCharToMultiByte(system, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr, &usedDefault);
    if (needed <= 0 || usedDefault) return std::nullopt;
    std::string bytes(static_cast<size_t>(needed), '\0');
    if (WideCharToMultiByte(system, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(), needed, nullptr, &usedDefault) !=
            needed ||
        usedDefault) {
        return std::nullopt;
    }
    // A character the code page only approximates would come back as another one.
    const auto back = CodePageToUtf16(codePage, bytes);
    if (!back || *back != text) return std::nullopt;
    return bytes;
}

bool IsAnsiLeadByte(uint8_t byte) { return IsDBCSLeadByteEx(CP_ACP, byte) != FALSE; }

}  // namespace Platform
