#pragma once
// Helpers shared by the POSIX backends of the file layer: path conversion and
// normalisation, errno mapping with the Windows distinction between a missing file and
// a missing folder, and the conversion of stat data to the Windows attribute record.
#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/attribute_data.h"

namespace SLTDLibV2::MFCEx::PosixSupport {

// The absolute form of path: relative paths are joined to the current folder, then "."
// and ".." components and repeated separators are resolved by text, as Windows does.
// A trailing separator is kept. nullopt for an empty path or an unreadable current folder.
std::optional<std::u16string> FullPath(const std::u16string& path);

// UTF-8 form of a path for the system calls; nullopt when it holds an unpaired surrogate.
std::optional<std::string> NativePath(const std::u16string& path);

// Records code as the thread's last OS error and returns it.
uint32_t Fail(uint32_t code);

// The Windows error for errno after a call on nativePath (recorded as the last OS error):
// ENOENT becomes "path not found" when the folder that should hold the item is missing.
uint32_t FailFromErrno(int errnoValue, const std::string& nativePath);

// statx of a path (following links); 0 or the recorded Windows error.
uint32_t StatPath(const std::string& nativePath, struct statx& out);

// The attribute record of an item with the given stat data and final name component.
AttributeData AttributeDataFromStat(const struct statx& st, std::u16string_view name);

// The final component of a path, ignoring one trailing separator.
std::u16string_view FinalComponent(std::u16string_view path);

FileTime FileTimeFromTimestamp(int64_t seconds, uint32_t nanoseconds);
struct timespec TimespecFromFileTime(FileTime time);
// A timespec array entry for futimens/utimensat: the given time, or "leave alone".
struct timespec TimespecOrOmit(const FileTime* time);

}  // namespace SLTDLibV2::MFCEx::PosixSupport
