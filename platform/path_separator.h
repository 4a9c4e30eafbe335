#pragma once
// The separator the engines put between path components on this platform.
// Names stored inside containers never contain it.

namespace Platform {

#ifdef _WIN32
inline constexpr char16_t kPathSeparator = u'\\';
#else
inline constexpr char16_t kPathSeparator = u'/';
#endif

// True for every character that separates components on this platform
// (Windows accepts both slashes).
constexpr bool IsPathSeparator(char16_t c) {
#ifdef _WIN32
    return c == u'\\' || c == u'/';
#else
    return c == u'/';
#endif
}

}  // namespace Platform
