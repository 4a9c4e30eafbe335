/*
 * Splits and joins 8-bit paths by walking them one ANSI character at a time with AnsiCharLength,
 * so only single-byte separators and dots count. SplitPath underlies FinalComponent. The separator
 * test IsSeparatorAt is shared by the trailing-separator and join helpers.
 */
#include "legacy/ansi_path.h"

#include "legacy/ansi_text.h"
#include "platform/path_separator.h"

namespace SLTDLibV1 {
namespace {

bool IsSeparatorAt(std::string_view text, size_t pos) {
    // A byte counts as a separator only when it forms a one-byte character. A 0x5C trail byte is
    // stepped over inside its two-byte character and never tested alone.
    return AnsiCharLength(text, pos) == 1 && Platform::IsPathSeparator(static_cast<unsigned char>(text[pos]));
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

char AnsiPathSeparator() { return static_cast<char>(Platform::kPathSeparator); }

SplitPathParts SplitPath(std::string_view path) {
    SplitPathParts parts;
    // A drive letter only where the platform has drives (a colon is a name character on POSIX).
    if (AnsiPathSeparator() == '\\' && path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
        parts.drive = std::string(path.substr(0, 2));
        path.remove_prefix(2);
    }
    size_t nameStart = 0;
    size_t lastDot = std::string_view::npos;
    for (size_t pos = 0; pos < path.size(); pos += AnsiCharLength(path, pos)) {
        if (IsSeparatorAt(path, pos)) {
            nameStart = pos + 1;
            // A separator resets the dot. For "a.b\c" this gives folder "a.b\", baseName "c" and
            // an empty extension, so the folder's dot is not taken as the extension.
            lastDot = std::string_view::npos;
        } else if (path[pos] == '.' && AnsiCharLength(path, pos) == 1) {
            lastDot = pos;
        }
    }
    parts.folder = std::string(path.substr(0, nameStart));
    // Without a dot the extension is empty. "dir\file.tar.gz" gives baseName "file.tar" and
    // extension ".gz"; ".profile" gives an empty baseName and extension ".profile".
    const size_t extensionStart = lastDot == std::string_view::npos ? path.size() : lastDot;
    parts.baseName = std::string(path.substr(nameStart, extensionStart - nameStart));
    parts.extension = std::string(path.substr(extensionStart));
    return parts;
}

std::string FinalComponent(std::string_view path) {
    const SplitPathParts parts = SplitPath(path);
    return parts.baseName + parts.extension;
}

bool EndsWithAnsiSeparator(std::string_view path) {
    return !path.empty() && IsSeparatorAt(path, LastAnsiCharOffset(path));
}

std::string StripTrailingSeparator(std::string path) {
    // pop_back removes one byte, which is the whole separator, because EndsWithAnsiSeparator has
    // confirmed a one-byte character.
    if (path.size() > 1 && EndsWithAnsiSeparator(path)) path.pop_back();
    return path;
}

std::string JoinAnsiPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!EndsWithAnsiSeparator(path)) path += AnsiPathSeparator();
    path += name;
    return path;
}

}  // namespace SLTDLibV1
