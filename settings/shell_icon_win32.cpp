/*
 * Picks and loads the icon shown for a file. Resolve starts from the path's extension: executables
 * give their own first icon and shortcuts are followed recursively. Other types go through the
 * registry's file class to its DefaultIcon value. Every dead end yields index 0 of shell32.dll in
 * the system directory. FileIcon extracts one icon at that location, and extracts the fallback
 * instead when that gives nothing.
 */
#include "settings/shell_win32.h"

#include <shellapi.h>

#include <vector>


namespace ShellUtility {
namespace {

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

IconLocation FallbackIcon() {
    std::vector<wchar_t> folder(MAX_PATH);
    UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    // A result of at least the buffer size is the size needed, terminator included; the second
    // call then returns the length without it.
    if (length >= folder.size()) {
        folder.resize(length + 1);
        length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    }
    std::u16string path(folder.begin(), folder.begin() + length);
    return {path + u"\\shell32.dll", 0};
}

// The default value of a HKEY_CLASSES_ROOT key (environment strings expanded); nullopt when
// the key or the value is missing.
std::optional<std::u16string> ClassesRootDefault(const std::u16string& subKey) {
    // REG_EXPAND_SZ values come back expanded under this flag.
    const DWORD flags = RRF_RT_REG_SZ;
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CLASSES_ROOT, Wide(subKey), nullptr, flags, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // The first call only measured; one spare element leaves room for a terminator.
    std::vector<wchar_t> value(bytes / sizeof(wchar_t) + 1);
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CLASSES_ROOT, Wide(subKey), nullptr, flags, nullptr, value.data(), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // The returned byte count includes the terminating null; rebuilding through c_str() drops it
    // and anything after an embedded null.
    return std::u16string(value.begin(), value.begin() + bytes / sizeof(wchar_t)).c_str();
}

HICON Extract(const IconLocation& location, bool large) {
    HICON icon = nullptr;
    // Only the out-pointer for the requested size is passed; the return is the count of icons
    // extracted, so 0 means none.
    if (ExtractIconExW(Wide(location.file), location.index, large ? &icon : nullptr, large ? nullptr : &icon, 1) == 0)
        return nullptr;
    return icon;
}

// Shortcuts that lead to shortcuts are followed this many times at most (a cycle ends).
constexpr int kMaxShortcutDepth = 8;

IconLocation Resolve(const std::u16string& path, int depth) {
    const std::u16string extension = LowerCaseExtension(path);
    if (extension.empty()) return FallbackIcon();
    if (extension == u".exe" || extension == u".scr") return {path, 0};
    if (extension == u".lnk") {
        // Depth counts shortcuts already followed: at depth 8 no ninth is opened and the fallback
        // is used.
        const auto target = depth < kMaxShortcutDepth ? ShortcutTarget(path) : std::nullopt;
        return target ? Resolve(*target, depth + 1) : FallbackIcon();
    }
    const auto fileClass = ClassesRootDefault(extension);
    // An extension with no class, or an empty class name, has no DefaultIcon key to look in.
    if (!fileClass || fileClass->empty()) return FallbackIcon();
    const auto defaultIcon = ClassesRootDefault(*fileClass + u"\\DefaultIcon");
    if (!defaultIcon) return FallbackIcon();
    return ParseIconLocation(*defaultIcon);
}

}  // namespace

IconLocation ResolveIconLocation(const std::u16string& path) { return Resolve(path, 0); }

HICON FileIcon(const std::u16string& path, bool large) {
    if (HICON icon = Extract(ResolveIconLocation(path), large)) return icon;
    return Extract(FallbackIcon(), large);
}

}  // namespace ShellUtility
