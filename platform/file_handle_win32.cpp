// Win32 backend of the file handle: handles from CreateFileW, errors from GetLastError.
#include <windows.h>

#include "platform/file_handle.h"
#include "platform/os_error.h"

namespace Platform {
namespace {

// Largest single ReadFile or WriteFile request.
constexpr size_t kMaxChunk = size_t{1} << 30;

// m_handle keeps the HANDLE as an integer; kClosed (-1) has the same bit pattern as
// INVALID_HANDLE_VALUE.
HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Clamps a request to 1 GiB so that it fits the DWORD length. TransferAll calls again for the
// rest, so 3 GiB goes as three calls of 1073741824 bytes.
DWORD Chunk(size_t count) { return static_cast<DWORD>(count < kMaxChunk ? count : kMaxChunk); }

// The position argument of a positioned ReadFile/WriteFile on a synchronous handle.
OVERLAPPED AtOffset(uint64_t offset) {
    // Zeroed so that hEvent and the internal fields are clear. The 64-bit offset is split into
    // halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

FILETIME ToFiletime(FileTime time) { return FILETIME{time.low, time.high}; }

}  // namespace

uint32_t FileHandle::OpenNative(const std::u16string& path, const FileOpenRequest& request) {
    DWORD access = 0;
    if (request.read) access |= GENERIC_READ;
    if (request.write) access |= GENERIC_WRITE;
    DWORD share = 0;
    if (request.shareRead) share |= FILE_SHARE_READ;
    if (request.shareWrite) share |= FILE_SHARE_WRITE;
    // OPEN_EXISTING here also covers a disposition outside the four cases.
    DWORD disposition = OPEN_EXISTING;
    switch (request.disposition) {
        case FileOpenRequest::Disposition::OpenExisting: disposition = OPEN_EXISTING; break;
        case FileOpenRequest::Disposition::CreateAlways: disposition = CREATE_ALWAYS; break;
        case FileOpenRequest::Disposition::OpenAlways: disposition = OPEN_ALWAYS; break;
        case FileOpenRequest::Disposition::CreateNew: disposition = CREATE_NEW; break;
    }
    // A null security descriptor leaves the default access rules; only the inherit flag comes from
    // the request.
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, request.inheritable ? TRUE : FALSE};
    // wchar_t is UTF-16 here.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), access, share, &security,
                                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastOsFailure();
    // Pipes and character devices answer reads on their own terms: refused where only a file will do.
    if (request.regularOnly && GetFileType(handle) != FILE_TYPE_DISK) {
        // Closed here because m_handle is not yet set, so nothing else would ever close it.
        CloseHandle(handle);
        return FailWithOsError(WinError::kNotSupported);
    }
    m_handle = reinterpret_cast<intptr_t>(handle);
    return 0;
}

uint32_t FileHandle::ReadOnce(void* buffer, size_t count, const uint64_t* offset, size_t& done) {
    // Built even without an offset but passed only with one; with a null OVERLAPPED the read goes
    // at the current position.
    OVERLAPPED at = AtOffset(offset ? *offset : 0);
    DWORD got = 0;
    if (!ReadFile(AsHandle(m_handle), buffer, Chunk(count), &got, offset ? &at : nullptr)) {
        // A positioned read at or past the end says so with an error; it is the end all the same.
        if (offset && GetLastError() == ERROR_HANDLE_EOF) {
            done = 0;
            return 0;
        }
        return LastOsFailure();
    }
    // got is at most Chunk(count), so it never exceeds what the caller asked for.
    done = got;
    return 0;
}

uint32_t FileHandle::WriteOnce(const void* buffer, size_t count, const uint64_t* offset, size_t& done) {
    OVERLAPPED at = AtOffset(offset ? *offset : 0);
    DWORD put = 0;
    // WriteFile follows the same offset rule as ReadOnce; a success with put 0 lets TransferAll
    // stop with done below count.
    if (!WriteFile(AsHandle(m_handle), buffer, Chunk(count), &put, offset ? &at : nullptr)) return LastOsFailure();
    done = put;
    return 0;
}

uint32_t FileHandle::SeekNative(int64_t offset, SeekOrigin origin, uint64_t& position) {
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER result{};
    // The cast works because SeekOrigin's values 0, 1 and 2 are FILE_BEGIN, FILE_CURRENT and
    // FILE_END; Seek has already refused larger ones.
    if (!SetFilePointerEx(AsHandle(m_handle), distance, &result, static_cast<DWORD>(origin))) return LastOsFailure();
    position = static_cast<uint64_t>(result.QuadPart);
    return 0;
}

uint32_t FileHandle::GetLengthNative(uint64_t& length) const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(AsHandle(m_handle), &size)) return LastOsFailure();
    length = static_cast<uint64_t>(size.QuadPart);
    return 0;
}

uint32_t FileHandle::GetLastWriteTimeNative(FileTime& time) const {
    FILETIME lastWrite{};
    if (!GetFileTime(AsHandle(m_handle), nullptr, nullptr, &lastWrite)) return LastOsFailure();
    time = FileTime{lastWrite.dwLowDateTime, lastWrite.dwHighDateTime};
    return 0;
}

uint32_t FileHandle::SetLengthNative(uint64_t length) {
    uint64_t position = 0;
    // SetEndOfFile cuts or extends at the current position, so the position is moved to length
    // first and stays there afterwards.
    if (const uint32_t error = SeekNative(static_cast<int64_t>(length), SeekOrigin::kBegin, position)) return error;
    if (!SetEndOfFile(AsHandle(m_handle))) return LastOsFailure();
    return 0;
}

uint32_t FileHandle::ReserveNative(uint64_t length) {
    // Only a hint: where the file system (or Wine) cannot reserve room, the length alone is set.
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(length);
    // The thread's last error is saved and put back on failure, so the ignored refusal does not
    // stand as the last OS error. The result is always 0, and Allocate goes on to SetLengthNative.
    const DWORD lastError = GetLastError();
    if (!SetFileInformationByHandle(AsHandle(m_handle), FileAllocationInfo, &allocation, sizeof allocation)) {
        SetLastError(lastError);
    }
    return 0;
}

uint32_t FileHandle::SetTimesNative(const FileTime* creation, const FileTime* lastAccess, const FileTime* lastWrite) {
    // Only the entries with a given time are filled, and only those are passed; a null pointer
    // tells SetFileTime to leave that time as it is.
    FILETIME times[3];
    const FileTime* given[3] = {creation, lastAccess, lastWrite};
    for (int i = 0; i < 3; ++i) {
        if (given[i]) times[i] = ToFiletime(*given[i]);
    }
    if (!::SetFileTime(AsHandle(m_handle), creation ? &times[0] : nullptr, lastAccess ? &times[1] : nullptr,
                       lastWrite ? &times[2] : nullptr)) {
        return LastOsFailure();
    }
    return 0;
}

uint32_t FileHandle::FlushNative() {
    if (!FlushFileBuffers(AsHandle(m_handle))) return LastOsFailure();
    return 0;
}

uint32_t FileHandle::CloseNative(intptr_t handle) {
    if (!CloseHandle(AsHandle(handle))) return LastOsFailure();
    return 0;
}

}  // namespace Platform
