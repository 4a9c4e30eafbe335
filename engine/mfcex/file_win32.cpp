// CFileW on Win32 file handles.
// The Windows headers come first: ours lift the macros that would rename our functions.
#include "engine/mfcex/win32_support.h"
#include "engine/mfcex/file.h"
#include "platform/os_error.h"
#include "platform/path_separator.h"
#include "platform/tick_count.h"

namespace SLTDLibV2::MFCEx {
namespace {

using namespace Win32Support;

// Full paths of this many characters or more are not opened.
constexpr size_t kMaxFullPath = MAX_PATH;
// Largest single ReadFile/WriteFile request.
constexpr size_t kMaxTransfer = size_t{1} << 30;

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The position argument of a positioned ReadFile/WriteFile on a synchronous handle.
OVERLAPPED AtOffset(uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// Root folder of a full path ("C:\", "\\server\share\"), empty when there is none.
std::u16string VolumeRoot(const std::u16string& full) {
    if (full.size() >= 3 && full[1] == u':' && Platform::IsPathSeparator(full[2])) return full.substr(0, 3);
    if (full.size() >= 2 && Platform::IsPathSeparator(full[0]) && Platform::IsPathSeparator(full[1])) {
        size_t separators = 0;
        for (size_t i = 2; i < full.size(); ++i) {
            if (Platform::IsPathSeparator(full[i]) && ++separators == 2) return full.substr(0, i + 1);
        }
        return full + u'\\';
    }
    return {};
}

// How long a volume's flags are reused before the volume is asked again.
constexpr uint32_t kVolumeFlagsLifetimeMs = 2000;

// The file-system flags of the volume at root. A job opens thousands of files on one volume
// and asking the volume is a round trip to its driver, so each thread keeps the last answer
// for a short while (short, so that a drive swapped later is asked anew).
bool VolumeFlags(const std::u16string& root, DWORD& fsFlags) {
    struct LastAnswer {
        std::u16string root;
        DWORD flags = 0;
        uint32_t askedAt = 0;
    };
    thread_local LastAnswer last;
    const uint32_t now = Platform::TickCount();
    if (!last.root.empty() && last.root == root && now - last.askedAt < kVolumeFlagsLifetimeMs) {
        fsFlags = last.flags;
        return true;
    }
    if (!GetVolumeInformationW(Wide(root), nullptr, 0, nullptr, nullptr, &fsFlags, nullptr, 0)) return false;
    last = {root, fsFlags, now};
    return true;
}

// Adapts a full path to volumes that do not keep case (upper case) or cannot store
// Unicode names (the final component becomes the name the file system reports).
void AdaptToVolume(std::u16string& full) {
    const std::u16string root = VolumeRoot(full);
    DWORD fsFlags = 0;
    if (root.empty() || !VolumeFlags(root, fsFlags)) return;
    if ((fsFlags & FILE_CASE_PRESERVED_NAMES) == 0) {
        std::wstring upper(full.size(), L'\0');
        if (LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, Wide(full), static_cast<int>(full.size()), upper.data(),
                         static_cast<int>(upper.size())) == static_cast<int>(full.size())) {
            full = FromWide(upper.data(), upper.size());
        }
    }
    if ((fsFlags & FILE_UNICODE_ON_DISK) == 0) {
        WIN32_FIND_DATAW found{};
        const HANDLE find = FindFirstFileW(Wide(full), &found);
        if (find != INVALID_HANDLE_VALUE) {
            FindClose(find);
            size_t cut = full.size();
            while (cut > 0 && !Platform::IsPathSeparator(full[cut - 1])) --cut;
            full = full.substr(0, cut) + FromWide(found.cFileName);
        }
    }
}

}  // namespace

uint32_t CFileW::OpenHandle(const std::u16string& path, uint32_t flags) {
    std::u16string full;
    if (const uint32_t error = FullPathName(path, full)) return error;
    if (full.size() >= kMaxFullPath) return static_cast<uint32_t>(CFileExceptionW::kNoOsError);
    AdaptToVolume(full);

    DWORD access;
    switch (flags & 0x3u) {
        case modeRead: access = GENERIC_READ; break;
        case modeWrite: access = GENERIC_WRITE; break;
        case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
        default: return Platform::WinError::kInvalidParameter;
    }
    DWORD share;
    switch (flags & 0x70u) {
        case shareDenyWrite: share = FILE_SHARE_READ; break;
        case shareDenyRead: share = FILE_SHARE_WRITE; break;
        case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
        default: share = 0; break;  // compatibility and exclusive: no sharing
    }
    DWORD disposition = OPEN_EXISTING;
    if (flags & modeCreateNew) {
        disposition = CREATE_NEW;
    } else if (flags & modeCreate) {
        disposition = (flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    }
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, (flags & modeNoInherit) ? FALSE : TRUE};

    const HANDLE handle = CreateFileW(Wide(full), access, share, &security, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    m_hFile = reinterpret_cast<intptr_t>(handle);
    m_strFileName = full;
    return 0;
}

uint32_t CFileW::ReleaseHandle() {
    const HANDLE handle = AsHandle(m_hFile);
    m_hFile = hFileNull;
    return ::CloseHandle(handle) ? 0 : LastError();
}

uint32_t CFileW::Read(void* buffer, uint32_t count) {
    DWORD got = 0;
    if (count != 0 && !ReadFile(AsHandle(m_hFile), buffer, count, &got, nullptr)) ThrowFileException(LastError(), u"");
    return got;
}

void CFileW::Write(const void* buffer, uint32_t count) {
    if (count == 0) return;
    DWORD put = 0;
    if (!WriteFile(AsHandle(m_hFile), buffer, count, &put, nullptr)) ThrowFileException(LastError(), m_strFileName);
    if (put < count) throw CFileExceptionW(CFileExceptionW::diskFull, CFileExceptionW::kNoOsError, m_strFileName);
}

size_t CFileW::ReadAt(uint64_t offset, void* buffer, size_t count) {
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        const size_t piece = count - done < kMaxTransfer ? count - done : kMaxTransfer;
        OVERLAPPED at = AtOffset(offset + done);
        DWORD got = 0;
        if (!ReadFile(AsHandle(m_hFile), out + done, static_cast<DWORD>(piece), &got, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            ThrowFileException(LastError(), u"");
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

void CFileW::WriteAt(uint64_t offset, const void* buffer, size_t count) {
    const auto* in = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
        const size_t piece = count - done < kMaxTransfer ? count - done : kMaxTransfer;
        OVERLAPPED at = AtOffset(offset + done);
        DWORD put = 0;
        if (!WriteFile(AsHandle(m_hFile), in + done, static_cast<DWORD>(piece), &put, &at)) {
            ThrowFileException(LastError(), m_strFileName);
        }
        if (put == 0) throw CFileExceptionW(CFileExceptionW::diskFull, CFileExceptionW::kNoOsError, m_strFileName);
        done += put;
    }
}

uint64_t CFileW::Seek(int64_t offset, uint32_t from) {
    if (from > end) ThrowFileException(Platform::WinError::kInvalidParameter, u"");
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(AsHandle(m_hFile), distance, &position, from)) ThrowFileException(LastError(), u"");
    return static_cast<uint64_t>(position.QuadPart);
}

uint64_t CFileW::GetPosition() const {
    LARGE_INTEGER zero{};
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(AsHandle(m_hFile), zero, &position, FILE_CURRENT)) ThrowFileException(LastError(), u"");
    return static_cast<uint64_t>(position.QuadPart);
}

void CFileW::SetLength(uint64_t newLength) {
    Seek(static_cast<int64_t>(newLength), begin);
    if (!SetEndOfFile(AsHandle(m_hFile))) ThrowFileException(LastError(), m_strFileName);
}

void CFileW::Allocate(uint64_t newLength) {
    // Only a hint: where the file system (or Wine) cannot reserve room, the length alone is set.
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(newLength);
    const DWORD lastError = GetLastError();
    if (!SetFileInformationByHandle(AsHandle(m_hFile), FileAllocationInfo, &allocation, sizeof allocation)) {
        SetLastError(lastError);
    }
    SetLength(newLength);
}

uint64_t CFileW::GetLength() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(AsHandle(m_hFile), &size)) ThrowFileException(LastError(), u"");
    return static_cast<uint64_t>(size.QuadPart);
}

void CFileW::SetFileTime(const FileTime* creation, const FileTime* lastAccess, const FileTime* lastWrite) {
    FILETIME times[3];
    const FileTime* given[3] = {creation, lastAccess, lastWrite};
    for (int i = 0; i < 3; ++i) {
        if (given[i]) times[i] = ToFiletime(*given[i]);
    }
    if (!::SetFileTime(AsHandle(m_hFile), creation ? &times[0] : nullptr, lastAccess ? &times[1] : nullptr,
                       lastWrite ? &times[2] : nullptr)) {
        ThrowFileException(LastError(), m_strFileName);
    }
}

void CFileW::Flush() {
    if (!FlushFileBuffers(AsHandle(m_hFile))) ThrowFileException(LastError(), u"");
}

}  // namespace SLTDLibV2::MFCEx
