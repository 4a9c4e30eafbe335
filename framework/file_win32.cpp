// Win32 backend of CFile: handles from CreateFileW, errors from GetLastError.
#include <windows.h>

#include "framework/file_handle.h"

namespace Framework {
namespace {

// Largest single ReadFile or WriteFile; the loops in CFile carry on with the rest.
constexpr DWORD kMaxChunk = DWORD{1} << 30;

HANDLE ToHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Caps a single call at 2^30 bytes so the count fits the DWORD that ReadFile and WriteFile take.
// For example, a 3 GiB request moves at most 1 GiB per call, and the caller's loop carries on with
// the rest.
DWORD Chunk(size_t count) { return count < kMaxChunk ? static_cast<DWORD>(count) : kMaxChunk; }

}  // namespace

intptr_t OpenFileHandle(const std::u16string& path, const FileOpenRequest& request) {
    const std::wstring widePath(path.begin(), path.end());  // wchar_t is UTF-16 here
    DWORD access = 0;
    if (request.read) access |= GENERIC_READ;
    if (request.write) access |= GENERIC_WRITE;
    DWORD share = 0;
    if (request.shareRead) share |= FILE_SHARE_READ;
    if (request.shareWrite) share |= FILE_SHARE_WRITE;
    // Starts from OPEN_EXISTING so the variable is set even before the switch over the three
    // dispositions.
    DWORD disposition = OPEN_EXISTING;
    switch (request.disposition) {
        case FileOpenRequest::Disposition::OpenExisting: disposition = OPEN_EXISTING; break;
        case FileOpenRequest::Disposition::CreateAlways: disposition = CREATE_ALWAYS; break;
        case FileOpenRequest::Disposition::OpenAlways: disposition = OPEN_ALWAYS; break;
    }
    SECURITY_ATTRIBUTES security{};
    security.nLength = sizeof(security);
    // Whether child processes inherit the handle is decided here, through the security attributes
    // rather than the access flags.
    security.bInheritHandle = request.inheritable ? TRUE : FALSE;

    HANDLE handle = CreateFileW(widePath.c_str(), access, share, &security, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW leaves its error in GetLastError, and nothing in this function overwrites it
    // before kNoHandle is returned.
    if (handle == INVALID_HANDLE_VALUE) return kNoHandle;
    return reinterpret_cast<intptr_t>(handle);
}

bool ReadFileHandle(intptr_t handle, void* buffer, size_t count, size_t& done) {
    DWORD got = 0;
    // got can be less than the chunk asked for, and a synchronous read at end of file succeeds
    // with 0, so the caller decides when to stop.
    if (!ReadFile(ToHandle(handle), buffer, Chunk(count), &got, nullptr)) return false;
    done = got;
    return true;
}

bool WriteFileHandle(intptr_t handle, const void* buffer, size_t count, size_t& done) {
    DWORD put = 0;
    if (!WriteFile(ToHandle(handle), buffer, Chunk(count), &put, nullptr)) return false;
    done = put;
    return true;
}

bool SeekFileHandle(intptr_t handle, int64_t offset, int from, uint64_t& position) {
    // Any value of from other than 0 or 1 is treated as FILE_END.
    const DWORD method = from == 0 ? FILE_BEGIN : from == 1 ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER result{};
    // SetFilePointerEx refuses a target before the start with ERROR_NEGATIVE_SEEK, which gives the
    // behaviour the header promises.
    if (!SetFilePointerEx(ToHandle(handle), distance, &result, method)) return false;
    position = static_cast<uint64_t>(result.QuadPart);
    return true;
}

bool GetFileHandleLength(intptr_t handle, uint64_t& length) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(ToHandle(handle), &size)) return false;
    length = static_cast<uint64_t>(size.QuadPart);
    return true;
}

bool SetFileHandleLength(intptr_t handle, uint64_t length) {
    // A length above INT64_MAX would turn negative when cast to the seek's int64_t offset, so it
    // is refused before any seek.
    if (length > static_cast<uint64_t>(INT64_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    uint64_t position = 0;
    // SetEndOfFile cuts or extends the file at the current position, so the seek to length must
    // come first. This also leaves the position at length.
    if (!SeekFileHandle(handle, static_cast<int64_t>(length), 0, position)) return false;
    return SetEndOfFile(ToHandle(handle)) != FALSE;
}

bool FlushFileHandle(intptr_t handle) { return FlushFileBuffers(ToHandle(handle)) != FALSE; }

bool CloseFileHandle(intptr_t handle) { return CloseHandle(ToHandle(handle)) != FALSE; }

}  // namespace Framework
