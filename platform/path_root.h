#pragma once
// The root at the start of a path, the one place that knows drive letters and UNC names:
//   "C:\dir" -> "C:\"      "C:" -> "C:"           "\\server\share\dir" -> "\\server\share\"
//   "\\server\share" -> "\\server\share"          "/dir" -> "/" (a run of separators)
// Separators are the platform's (both slashes on Windows, '/' elsewhere).
#include <string_view>

namespace Platform {

// The root prefix of path, with its final separator when the path has one there; empty when
// the path is relative. A UNC name with an empty server or share has no UNC root: only its
// leading separators count.
std::u16string_view PathRoot(std::u16string_view path);

// True when the path names a root and nothing more ("C:", "C:\", "\\server\share\", "/").
bool IsRootOnly(std::u16string_view path);

}  // namespace Platform
