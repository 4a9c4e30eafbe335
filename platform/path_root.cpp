/*
 * Finds the root prefix of a path: a drive letter with an optional separator, a UNC server and
 * share, or a leading run of separators. The drive form is tried first, then UNC; anything else
 * falls back to the leading separators.
 */
#include "platform/path_root.h"

#include "platform/path_separator.h"

namespace Platform {
namespace {

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

size_t LeadingSeparators(std::u16string_view path) {
    size_t count = 0;
    while (count < path.size() && IsPathSeparator(path[count])) ++count;
    return count;
}

// End of the component that starts at `from` (the index of the next separator or the end).
size_t ComponentEnd(std::u16string_view path, size_t from) {
    while (from < path.size() && !IsPathSeparator(path[from])) ++from;
    return from;
}

}  // namespace

std::u16string_view PathRoot(std::u16string_view path) {
    if (path.size() >= 2 && IsLetter(path[0]) && path[1] == u':') {
        return path.substr(0, path.size() >= 3 && IsPathSeparator(path[2]) ? 3 : 2);
    }
    const size_t leading = LeadingSeparators(path);
    // Only exactly two leading separators can open a UNC name; one, three or more, or a path of
    // nothing but separators, yields just that run.
    if (leading != 2 || leading == path.size()) return path.substr(0, leading);
    // \\server\share: two components, neither empty.
    const size_t serverEnd = ComponentEnd(path, 2);
    if (serverEnd == path.size()) return path.substr(0, leading);
    const size_t shareEnd = ComponentEnd(path, serverEnd + 1);
    if (shareEnd == serverEnd + 1) return path.substr(0, leading);
    // For "\\s\sh\d", serverEnd is 3 and shareEnd is 6, so the root is the first 7 characters,
    // ending in the separator.
    return path.substr(0, shareEnd < path.size() ? shareEnd + 1 : shareEnd);
}

bool IsRootOnly(std::u16string_view path) { return !path.empty() && PathRoot(path).size() == path.size(); }

}  // namespace Platform
