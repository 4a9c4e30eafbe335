#pragma once
// What the legacy engine's probe says about one path in the ANSI code page: a legacy
// container, a plain item, a reason to stop (with the message to show), or nothing at all.
#include <string>

struct LegacyPathClass {
    enum Kind { kContainer, kPlain, kError, kNothing };
    Kind kind = kNothing;
    std::string longPath;   // kContainer: the long form of the path
    std::string errorText;  // kError: the message (empty when there is nothing to say)
};

// A path with a character the code page cannot hold (converted to "?") is refused with
// string 159 before it reaches the file system, which would only call the name invalid.
LegacyPathClass ClassifyLegacyPath(const std::string& path);
