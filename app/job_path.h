#pragma once
// Windows paths as the job builders take them apart: "\" and "/" separate components, a
// drive is "X:" and a share root is "\\server\share". ANSI paths are scanned character by
// character in the ANSI code page, so the second byte of a double-byte character is never
// taken for a backslash.
#include <string>
#include <string_view>

template <class Char>
struct JobPath {
    using String = std::basic_string<Char>;
    using View = std::basic_string_view<Char>;

    // Index of the last separator, or npos.
    static size_t LastSeparator(View path);
    static bool EndsWithSeparator(View path);
    // The path without one trailing separator.
    static String WithoutTrailingSeparator(View path);
    // True for a drive ("C:") or share root ("\\server\share") without a trailing separator.
    static bool IsRoot(View path);
    // Name and extension of the last component of the (stripped) first input, then ".lock";
    // a root has no name, so a drive gives its letter ("C:\" gives "C.lock") and a share
    // its share name ("\\server\data\" gives "data.lock").
    static String ContainerFileName(View firstInput);
    // The drive and folder part, up to and including the last separator (empty when there
    // is none).
    static String FolderPart(View path);
    // folder, a backslash unless it already ends with a separator, then name.
    static String Join(View folder, View name);
    // The folder with a trailing backslash unless it ends with a separator already.
    static String WithTrailingSeparator(View folder);
};

extern template struct JobPath<char>;
extern template struct JobPath<char16_t>;
