#pragma once
// Helpers shared by the Win32 backends of the file layer. UTF-16 strings are handed to
// the wide API as they are (char16_t and wchar_t have the same size on Windows).
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/attribute_data.h"

namespace SLTDLibV2::MFCEx::Win32Support {

inline const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
inline std::u16string FromWide(const wchar_t* text, size_t length) {
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}
inline std::u16string FromWide(const wchar_t* text) { return FromWide(text, wcslen(text)); }

// GetFullPathNameW into a string of the exact size; 0 or the Windows error.
uint32_t FullPathName(const std::u16string& path, std::u16string& full);

inline FILETIME ToFiletime(FileTime time) { return FILETIME{time.low, time.high}; }
inline FileTime FromFiletime(const FILETIME& time) { return FileTime{time.dwLowDateTime, time.dwHighDateTime}; }

}  // namespace SLTDLibV2::MFCEx::Win32Support
