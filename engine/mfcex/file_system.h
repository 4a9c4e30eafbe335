#pragma once
// File-system operations on UTF-16 paths. Unless stated otherwise a failure throws
// CFileExceptionW (by value) with the Windows error number and the path concerned.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/mfcex/item_kind.h"
#include "platform/attribute_data.h"

namespace SLTDLibV2::MFCEx {

// The item's attributes, times and size (0 for folders). On POSIX: directory 0x10,
// archive 0x20 for everything else, read-only when the owner may not write, hidden for
// names starting with '.'; the creation time is the birth time where the file system
// keeps one, else the last-write time.
AttributeData GetAttributeData(const std::u16string& path);
// As GetAttributeData, but reports failure by returning false (the Windows error is the
// thread's last OS error) instead of throwing.
bool TryGetAttributeData(const std::u16string& path, AttributeData& data);
// The item's POSIX permission bits (mode & 07777); none on Windows, which keeps none.
std::optional<uint32_t> GetPermissions(const std::u16string& path);
// The attribute data with the item's kind and identity. A symbolic link is followed; one
// whose target cannot be reached is kDanglingLink (with the link's own data) instead of a
// failure. On Windows the kind comes from the attributes and the identity is unknown.
struct ItemFacts {
    AttributeData data;
    ItemKind kind = ItemKind::kFile;
    ItemIdentity identity;
};
ItemFacts GetItemFacts(const std::u16string& path);
// The identity of what path leads to; unknown when it cannot be examined (never throws).
ItemIdentity GetItemIdentity(const std::u16string& path);
// True when path lies on a file system of kernel interfaces (Linux proc, sysfs and their
// kind), whose files report sizes that say nothing of their contents; never throws, and
// false on Windows.
bool IsOnKernelFileSystem(const std::u16string& path);

// Sets the attribute word. POSIX keeps only the read-only bit: set, it removes every
// write permission; clear, it gives the owner write permission back. Given permission bits,
// POSIX gives the item exactly those instead, whatever the attribute word says; Windows
// keeps no permission bits and sets the attribute word alone.
void SetAttributes(const std::u16string& path, uint32_t attributes, std::optional<uint32_t> permissions = std::nullopt);

// The long form of an existing item's path (POSIX: the path itself, once it is known to exist).
std::u16string GetLongPath(const std::u16string& path);
// The absolute form of a path, with "." and ".." resolved by text; no check that it exists.
std::u16string GetFullPath(const std::u16string& path);

// Creates one folder. Returns true when made, false when a folder of that name exists
// already; anything else throws (a file of that name: OS error 183). When ownerOnly is set,
// POSIX makes a new folder that only its owner may enter (0700), whatever the umask allows;
// Windows gives every new folder the access rules of its parent.
bool CreateFolder(const std::u16string& path, bool ownerOnly = false);
// Removes an empty folder.
void RemoveFolder(const std::u16string& path);
// True when the path names an existing folder; never throws.
bool IsDirectory(const std::u16string& path);

// Sets a folder's times (null leaves a time alone; POSIX cannot set a creation time).
// Failure is reported by the result only (the Windows error is the thread's last OS error).
bool SetFolderTimes(const std::u16string& path, const FileTime* creation, const FileTime* lastAccess,
                    const FileTime* lastWrite);
// Deletes a file; false on failure (the Windows error is the thread's last OS error).
bool RemoveFile(const std::u16string& path);
// Whether a move is written through to the device before it returns. A container's move
// is; a restored file's is not, since its contents are not forced out either and a
// synchronous step per file would make restoring a tree of small files many times slower.
enum class MoveSync { kWriteThrough, kLazy };
// Moves from over to in one step, replacing an existing file even when it is read-only.
// Throws naming `to` on failure (a read-only mark cleared for the attempt is put back).
void MoveReplacing(const std::u16string& from, const std::u16string& to, MoveSync sync = MoveSync::kWriteThrough);
// Moves from to `to` in one step only when nothing exists at `to`. Anything found there,
// even if it appeared a moment before, stays untouched and the move throws naming `to`
// with OS error 80 (file exists); other failures throw naming `to` as well.
void MoveWithoutReplacing(const std::u16string& from, const std::u16string& to, MoveSync sync = MoveSync::kWriteThrough);

}  // namespace SLTDLibV2::MFCEx
