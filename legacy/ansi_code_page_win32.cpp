/*
 * Converts between UTF-16 and the system's active ANSI code page through the Win32 conversion
 * calls. Each conversion first asks the system for the needed length, then converts into a buffer
 * of exactly that size and treats any other count as failure.
 */
#include <windows.h>

#include "legacy/ansi_code_page.h"

namespace SLTDLibV1::AnsiCodePage {

bool IsLeadByte(uint8_t byte) { return IsDBCSLeadByteEx(CP_ACP, byte) != FALSE; }

std::optional<std::u16string> ToWide(std::string_view text) {
    if (text.empty()) return std::u16string();
    const int length = static_cast<int>(text.size());
    // MB_ERR_INVALID_CHARS makes a byte sequence that is no text of the code page fail with 0, so
    // the caller gets nullopt rather than replacement characters.
    const int needed = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (needed <= 0) return std::nullopt;
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, reinterpret_cast<wchar_t*>(wide.data()),
                            needed) != needed) {
        return std::nullopt;
    }
    return wide;
}

std::string FromWide(std::u16string_view text) {
    if (text.empty()) return std::string();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    // No best fit: a character the code page lacks becomes the default "?", never a
    // look-alike that would name another file.
    const int needed = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, "?", nullptr);
    if (needed <= 0) return std::string(text.size(), '?');
    std::string ansi(static_cast<size_t>(needed), '\0');
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, ansi.data(), needed, "?", nullptr) != needed) {
        return std::string(text.size(), '?');
    }
    return ansi;
}

}  // namespace SLTDLibV1::AnsiCodePage
