#pragma once
// Splitting and joining 8-bit paths character-wise, so that a double-byte character whose
// second byte is 0x5C is never taken for a backslash separator.
#include <string>
#include <string_view>

namespace SLTDLibV1 {

// The platform's separator ("\" on Windows, "/" elsewhere) as an 8-bit character.
char AnsiPathSeparator();

struct SplitPathParts {
    std::string drive;      // "C:" or empty
    std::string folder;     // up to and including the last separator
    std::string baseName;   // the final component before its last dot
    std::string extension;  // the last dot and what follows it, or empty
};

// The parts of a path; joined in order they give the path back.
SplitPathParts SplitPath(std::string_view path);

// The final component (base name and extension).
std::string FinalComponent(std::string_view path);

// True when the last character is a separator.
bool EndsWithAnsiSeparator(std::string_view path);

// The path without one trailing separator (a path that is only a separator stays).
std::string StripTrailingSeparator(std::string path);

// folder, a separator unless it ends with one, then name.
std::string JoinAnsiPath(std::string_view folder, std::string_view name);

}  // namespace SLTDLibV1
