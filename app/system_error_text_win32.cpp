/*
 * Fetches the system's message text for a Windows error code as UTF-16 or as ANSI. FormatMessage
 * allocates the buffer itself; the text is copied into a string, and the buffer is released with
 * LocalFree.
 */
#include <windows.h>

#include "app/system_error_text.h"

namespace {
constexpr DWORD kFlags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
const DWORD kLanguage = MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT);  // the user's language
}  // namespace

std::u16string SystemErrorDescriptionW(uint32_t osError) {
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER, the output argument is the address of the pointer,
    // hence the cast; the returned length excludes the terminating null, and zero leaves the text
    // empty.
    DWORD length = FormatMessageW(kFlags, nullptr, osError, kLanguage, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (length > 0 && buffer) text.assign(reinterpret_cast<const char16_t*>(buffer), length);
    if (buffer) LocalFree(buffer);
    return text;
}

std::string SystemErrorDescriptionA(uint32_t osError) {
    char* buffer = nullptr;
    DWORD length = FormatMessageA(kFlags, nullptr, osError, kLanguage, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text;
    if (length > 0 && buffer) text.assign(buffer, length);
    if (buffer) LocalFree(buffer);
    return text;
}
