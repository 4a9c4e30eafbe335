/*
 * Implements JobPath for ANSI and UTF-16. Every separator scan goes through ForEachCharacter,
 * which in ANSI skips the trail byte of a double-byte character. LastSeparator underlies the other
 * queries, and ContainerFileName, FolderPart and Join build the names and folders the job builders
 * use. Both widths are instantiated here.
 */
#include "app/job_path.h"

#include "platform/code_page.h"

namespace {

template <class Char>
bool IsSeparator(Char c) {
    return c == Char('\\') || c == Char('/');
}

// Calls visit(index, char) for the first unit of every character, skipping the trail byte
// of a double-byte ANSI character.
template <class Char, class Visit>
void ForEachCharacter(std::basic_string_view<Char> path, Visit visit) {
    for (size_t i = 0; i < path.size(); ++i) {
        visit(i, path[i]);
        if constexpr (sizeof(Char) == 1) {
            // The bounds check stops a lead byte at the end of the string from stepping the index
            // past the end.
            if (Platform::IsAnsiLeadByte(static_cast<uint8_t>(path[i])) && i + 1 < path.size()) ++i;
        }
    }
}

}  // namespace

template <class Char>
size_t JobPath<Char>::LastSeparator(View path) {
    size_t last = View::npos;
    ForEachCharacter<Char>(path, [&](size_t i, Char c) {
        if (IsSeparator(c)) last = i;
    });
    return last;
}

template <class Char>
bool JobPath<Char>::EndsWithSeparator(View path) {
    const size_t last = LastSeparator(path);
    // For example, "C:\data\" has 8 units and its last separator at index 7, so the result is
    // true.
    return last != View::npos && last + 1 == path.size();
}

template <class Char>
typename JobPath<Char>::String JobPath<Char>::WithoutTrailingSeparator(View path) {
    // Removes one separator only: "C:\\" becomes "C:\".
    if (EndsWithSeparator(path)) path.remove_suffix(1);
    return String(path);
}

template <class Char>
bool JobPath<Char>::IsRoot(View path) {
    // "C:" is a root, but "C:\" is not, because of its trailing separator.
    if (path.size() == 2 && path[1] == Char(':')) return true;
    if (path.size() < 3 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return false;
    // "\\server\share": exactly one separator after the server name.
    size_t separators = 0;
    // After the leading pair, "server\share" holds one separator and counts as a root; "\\server"
    // has none and "\\server\share\x" has two, so neither is a root.
    ForEachCharacter<Char>(path.substr(2), [&](size_t, Char c) {
        if (IsSeparator(c)) ++separators;
    });
    return separators == 1;
}

template <class Char>
typename JobPath<Char>::String JobPath<Char>::ContainerFileName(View firstInput) {
    const String stripped = WithoutTrailingSeparator(firstInput);
    String name;
    // A stripped drive keeps only its letter: "C:\" becomes "C:" and then gives "C.lock".
    if (stripped.size() == 2 && stripped[1] == Char(':')) {
        name = stripped.substr(0, 1);
    } else {
        const size_t last = LastSeparator(stripped);
        // Without a separator the whole input is the name, so "report.txt" gives
        // "report.txt.lock".
        name = last == View::npos ? stripped : stripped.substr(last + 1);
    }
    return name + Char('.') + Char('l') + Char('o') + Char('c') + Char('k');
}

template <class Char>
typename JobPath<Char>::String JobPath<Char>::FolderPart(View path) {
    const size_t last = LastSeparator(path);
    if (last != View::npos) return String(path.substr(0, last + 1));
    // "C:name" has the drive as its only folder part.
    if (path.size() >= 2 && path[1] == Char(':')) return String(path.substr(0, 2));
    return String();
}

template <class Char>
typename JobPath<Char>::String JobPath<Char>::WithTrailingSeparator(View folder) {
    String out(folder);
    // An empty folder also gets a backslash, so Join of "" and "a" gives "\a".
    if (!EndsWithSeparator(folder)) out += Char('\\');
    return out;
}

template <class Char>
typename JobPath<Char>::String JobPath<Char>::Join(View folder, View name) {
    return WithTrailingSeparator(folder) + String(name);
}

template struct JobPath<char>;
template struct JobPath<char16_t>;
