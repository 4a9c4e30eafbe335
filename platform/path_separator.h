#pragma once
// The separator the engines put between path components on this platform.
// Names stored inside containers never contain it.
#include <string_view>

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

// The final component of a path: the text after its last separator (the whole path when it
// has none).
constexpr std::u16string_view FinalPathComponent(std::u16string_view path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1])) return path.substr(i);
    }
    return path;
}

}  // namespace Platform
