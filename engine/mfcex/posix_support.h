#pragma once
// Helpers shared by the POSIX backends of the file layer: path conversion and
// normalisation, and the conversion of stat data to the Windows attribute record. (Errors
// and times of the system calls: platform/posix_errors.h, platform/posix_file_time.h.)
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/mfcex/item_kind.h"
#include "platform/attribute_data.h"

namespace SLTDLibV2::MFCEx::PosixSupport {

// The absolute form of path: relative paths are joined to the current folder, then "."
// and ".." components and repeated separators are resolved by text, as Windows does.
// A trailing separator is kept. nullopt for an empty path or an unreadable current folder.
std::optional<std::u16string> FullPath(const std::u16string& path);

// UTF-8 form of a path for the system calls; nullopt when it holds an unpaired surrogate.
std::optional<std::string> NativePath(const std::u16string& path);

// statx of a path (following links); 0 or the recorded Windows error.
uint32_t StatPath(const std::string& nativePath, struct statx& out);

// statx of name (relative to folderFd, or AT_FDCWD), following a symbolic link; a link whose
// target cannot be reached (missing, or a loop of links) is examined itself and its kind is
// kDanglingLink. 0 or the errno value of the failure.
int ExamineItem(int folderFd, const char* name, struct statx& out, ItemKind& kind);

// The identity of an item with the given stat data.
ItemIdentity IdentityFromStat(const struct statx& st);

// The attribute record of an item with the given stat data and final name component.
AttributeData AttributeDataFromStat(const struct statx& st, std::u16string_view name);

// The permission bits of an item with the given stat data (mode & 07777).
uint32_t PermissionsFromStat(const struct statx& st);

// The final component of a path, ignoring one trailing separator.
std::u16string_view FinalComponent(std::u16string_view path);

// The folder part of a native path ("." for a bare name, "/" for an item of the root).
std::string FolderOf(const std::string& nativePath);

// Writes a change of names in the folder holding nativePath through to the device
// (failures ignored: the change itself is done).
void SyncFolderOf(const std::string& nativePath);

}  // namespace SLTDLibV2::MFCEx::PosixSupport
