// File-system operations on the wide Win32 API.
#include "engine/mfcex/file_exception.h"
#include "engine/mfcex/file_system.h"
#include "engine/mfcex/win32_support.h"
#include "platform/os_error.h"

namespace SLTDLibV2::MFCEx {
namespace {

using namespace Win32Support;

// Fills data only on success; on failure returns false and leaves GetFileAttributesExW's error as
// the thread's last OS error. Folder sizes are forced to 0.
bool QueryAttributeData(const std::u16string& path, AttributeData& data) {
    WIN32_FILE_ATTRIBUTE_DATA found{};
    if (!GetFileAttributesExW(Wide(path), GetFileExInfoStandard, &found)) return false;
    data.attributes = found.dwFileAttributes;
    data.creation = FromFiletime(found.ftCreationTime);
    data.lastAccess = FromFiletime(found.ftLastAccessTime);
    data.lastWrite = FromFiletime(found.ftLastWriteTime);
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    data.sizeHigh = isFolder ? 0 : found.nFileSizeHigh;
    data.sizeLow = isFolder ? 0 : found.nFileSizeLow;
    return true;
}

// Adds write-through only for kWriteThrough; kLazy passes no flag.
DWORD WriteThroughFlag(MoveSync sync) { return sync == MoveSync::kWriteThrough ? MOVEFILE_WRITE_THROUGH : 0; }

}  // namespace

AttributeData GetAttributeData(const std::u16string& path) {
    AttributeData data;
    if (!QueryAttributeData(path, data)) ThrowFileException(Platform::LastOsFailure(), path);
    return data;
}

bool TryGetAttributeData(const std::u16string& path, AttributeData& data) { return QueryAttributeData(path, data); }

std::optional<uint32_t> GetPermissions(const std::u16string& /*path*/) { return std::nullopt; }

ItemFacts GetItemFacts(const std::u16string& path) {
    ItemFacts facts;
    // Failure throws through GetAttributeData; the identity stays at its default, which means
    // unknown.
    facts.data = GetAttributeData(path);
    facts.kind = KindFromAttributes(facts.data);
    return facts;
}

// The attribute data names no object; finding one would cost a handle per folder.
ItemIdentity GetItemIdentity(const std::u16string& /*path*/) { return {}; }

// Windows exposes no kernel interfaces as folders of files.
bool IsOnKernelFileSystem(const std::u16string& /*path*/) { return false; }

void SetAttributes(const std::u16string& path, uint32_t attributes, std::optional<uint32_t> /*permissions*/) {
    // The attribute word is passed to Windows unchanged; permission bits are ignored.
    if (!SetFileAttributesW(Wide(path), attributes)) ThrowFileException(Platform::LastOsFailure(), path);
}

std::u16string GetLongPath(const std::u16string& path) {
    std::wstring buffer;
    for (;;) {
        // The first pass gives an empty buffer, so Windows returns the size needed including the
        // terminator, e.g. 21 for a 20-character path; the buffer becomes 22 and the next call
        // returns 20, which fits. The loop repeats if the name grew in between.
        const DWORD needed = GetLongPathNameW(Wide(path), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (needed == 0) ThrowFileException(Platform::LastOsFailure(), path);
        if (needed < buffer.size()) return FromWide(buffer.data(), needed);
        buffer.assign(needed + 1, L'\0');
    }
}

std::u16string GetFullPath(const std::u16string& path) {
    std::u16string full;
    ThrowFileException(FullPathName(path, full), path);
    return full;
}

bool CreateFolder(const std::u16string& path, bool /*ownerOnly*/) {
    if (CreateDirectoryW(Wide(path), nullptr)) return true;
    const uint32_t error = Platform::LastOsFailure();
    // IsDirectory may overwrite the thread's last error, so already-exists is set again before
    // returning false; a file of that name throws instead.
    if (error == Platform::WinError::kAlreadyExists && IsDirectory(path)) {
        SetLastError(error);
        return false;
    }
    ThrowFileException(error, path);
    return false;
}

void RemoveFolder(const std::u16string& path) {
    if (!RemoveDirectoryW(Wide(path))) ThrowFileException(Platform::LastOsFailure(), path);
}

bool IsDirectory(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path));
    // Any failure to read attributes counts as not a folder, so this never throws.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool SetFolderTimes(const std::u16string& path, const FileTime* creation, const FileTime* lastAccess,
                    const FileTime* lastWrite) {
    // Attribute-writing access is all that setting times needs, and sharing rules never
    // refuse it, so a folder another program has open still gets its times.
    const HANDLE folder = CreateFileW(Wide(path), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return false;
    FILETIME times[3];
    const FileTime* given[3] = {creation, lastAccess, lastWrite};
    for (int i = 0; i < 3; ++i) {
        // Only given times are converted; the missing ones are passed as null so SetFileTime
        // leaves them alone.
        if (given[i]) times[i] = ToFiletime(*given[i]);
    }
    const bool done = ::SetFileTime(folder, creation ? &times[0] : nullptr, lastAccess ? &times[1] : nullptr,
                                    lastWrite ? &times[2] : nullptr) != FALSE;
    // SetFileTime's error is saved and restored around CloseHandle so the caller reads the
    // time-setting failure, not the close.
    const DWORD error = GetLastError();
    CloseHandle(folder);
    SetLastError(error);
    return done;
}

bool RemoveFile(const std::u16string& path) { return DeleteFileW(Wide(path)) != FALSE; }

void MoveReplacing(const std::u16string& from, const std::u16string& to, MoveSync sync) {
    // MoveFileExW refuses to replace a read-only file: lift the mark for the move.
    const DWORD targetAttributes = GetFileAttributesW(Wide(to));
    const bool liftReadOnly =
        targetAttributes != INVALID_FILE_ATTRIBUTES && (targetAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Failing to lift the mark throws before any move is tried; on success the replaced file is
    // gone, so nothing needs restoring.
    if (liftReadOnly && !SetFileAttributesW(Wide(to), targetAttributes & ~FILE_ATTRIBUTE_READONLY)) {
        ThrowFileException(Platform::LastOsFailure(), to);
    }
    if (!MoveFileExW(Wide(from), Wide(to), MOVEFILE_REPLACE_EXISTING | WriteThroughFlag(sync))) {
        // The error is captured before the restore, which could overwrite it; the restore's own
        // failure is ignored.
        const uint32_t error = Platform::LastOsFailure();
        if (liftReadOnly) SetFileAttributesW(Wide(to), targetAttributes);
        ThrowFileException(error, to);
    }
}

void MoveWithoutReplacing(const std::u16string& from, const std::u16string& to, MoveSync sync) {
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail; both
    // already-exists and file-exists are reported as file exists.
    if (!MoveFileExW(Wide(from), Wide(to), WriteThroughFlag(sync))) {
        const uint32_t error = Platform::LastOsFailure();
        const bool taken = error == Platform::WinError::kAlreadyExists || error == Platform::WinError::kFileExists;
        ThrowFileException(taken ? Platform::FailWithOsError(Platform::WinError::kFileExists) : error, to);
    }
}

}  // namespace SLTDLibV2::MFCEx
