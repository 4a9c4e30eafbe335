// The portable part of the file handle: checks on the handle and the arguments, and the loops
// over partial reads and writes. One system call each is the backends' business.
#include "platform/file_handle.h"

#include "platform/os_error.h"

namespace Platform {
namespace {

// Runs transfer(piece, offset) until count bytes are moved or a call moves none.
template <class Transfer>
uint32_t TransferAll(size_t count, const uint64_t* offset, size_t& done, Transfer&& transfer) {
    // done counts the bytes moved so far. It is both the buffer offset handed to transfer and, for
    // a positioned call, what is added to the start offset. For example, 3 GiB with a backend that
    // moves at most 1 GiB per call gives calls at done 0, 1 GiB and 2 GiB.
    done = 0;
    while (done < count) {
        uint64_t at = offset ? *offset + done : 0;
        size_t moved = 0;
        // On an error the loop stops at once and done keeps what the earlier calls moved; a null
        // offset makes the backend use the current position.
        if (const uint32_t error = transfer(done, count - done, offset ? &at : nullptr, moved)) return error;
        // A call that moves nothing ends the loop with 0 returned: for a read that is the end of
        // the file, and for a write it is a medium that takes no more. Either way the caller sees
        // done < count.
        if (moved == 0) break;
        done += moved;
    }
    return 0;
}

}  // namespace

FileHandle::~FileHandle() { Close(); }

uint32_t FileHandle::Open(const std::u16string& path, const FileOpenRequest& request) {
    // Refused before OpenNative so that the handle already held in m_handle is never overwritten
    // and lost.
    if (IsOpen()) return FailWithOsError(WinError::kInvalidParameter);
    return OpenNative(path, request);
}

uint32_t FileHandle::Adopt(intptr_t native) {
    if (IsOpen()) return FailWithOsError(WinError::kInvalidParameter);
    m_handle = native;
    return 0;
}

uint32_t FileHandle::Read(void* buffer, size_t count, size_t& done) {
    done = 0;
    if (!IsOpen()) return FailWithOsError(WinError::kInvalidHandle);
    auto* out = static_cast<uint8_t*>(buffer);
    // from is the loop's done, so each piece lands right after the bytes already read.
    return TransferAll(count, nullptr, done, [&](size_t from, size_t piece, const uint64_t* at, size_t& moved) {
        return ReadOnce(out + from, piece, at, moved);
    });
}

uint32_t FileHandle::Write(const void* buffer, size_t count, size_t& done) {
    done = 0;
    if (!IsOpen()) return FailWithOsError(WinError::kInvalidHandle);
    const auto* in = static_cast<const uint8_t*>(buffer);
    return TransferAll(count, nullptr, done, [&](size_t from, size_t piece, const uint64_t* at, size_t& moved) {
        return WriteOnce(in + from, piece, at, moved);
    });
}

uint32_t FileHandle::ReadAt(uint64_t offset, void* buffer, size_t count, size_t& done) {
    done = 0;
    if (!IsOpen()) return FailWithOsError(WinError::kInvalidHandle);
    auto* out = static_cast<uint8_t*>(buffer);
    return TransferAll(count, &offset, done, [&](size_t from, size_t piece, const uint64_t* at, size_t& moved) {
        return ReadOnce(out + from, piece, at, moved);
    });
}

uint32_t FileHandle::WriteAt(uint64_t offset, const void* buffer, size_t count, size_t& done) {
    done = 0;
    if (!IsOpen()) return FailWithOsError(WinError::kInvalidHandle);
    const auto* in = static_cast<const uint8_t*>(buffer);
    return TransferAll(count, &offset, done, [&](size_t from, size_t piece, const uint64_t* at, size_t& moved) {
        return WriteOnce(in + from, piece, at, moved);
    });
}

uint32_t FileHandle::Seek(int64_t offset, uint32_t origin, uint64_t& position) {
    if (!IsOpen()) return FailWithOsError(WinError::kInvalidHandle);
    if (origin > static_cast<uint32_t>(SeekOrigin::kEnd)) return FailWithOsError(WinError::kInvalidParameter);
    return SeekNative(offset, static_cast<SeekOrigin>(origin), position);
}

uint32_t FileHandle::GetLength(uint64_t& length) const {
    if (!IsOpen()) return FailWithOsError(WinError::kInvalidHandle);
    return GetLengthNative(length);
}

uint32_t FileHandle::GetLastWriteTime(FileTime& time) const {
    if (!IsOpen()) return FailWithOsError(WinError::kInvalidHandle);
    return GetLastWriteTimeNative(time);
}

uint32_t FileHandle::SetLength(uint64_t length) {
    if (!IsOpen()) return FailWithOsError(WinError::kInvalidHandle);
    // The backends handle the length as a signed 64-bit offset, so a larger value would turn
    // negative there.
    if (length > static_cast<uint64_t>(INT64_MAX)) return FailWithOsError(WinError::kInvalidParameter);
    return SetLengthNative(length);
}

uint32_t FileHandle::Allocate(uint64_t length) {
    if (!IsOpen()) return FailWithOsError(WinError::kInvalidHandle);
    if (length > static_cast<uint64_t>(INT64_MAX)) return FailWithOsError(WinError::kInvalidParameter);
    // The reservation comes first, and a failing one stops before the length changes;
    // SetLengthNative then sets both the length and the position.
    if (const uint32_t error = ReserveNative(length)) return error;
    return SetLengthNative(length);
}

uint32_t FileHandle::SetTimes(const FileTime* creation, const FileTime* lastAccess, const FileTime* lastWrite) {
    if (!IsOpen()) return FailWithOsError(WinError::kInvalidHandle);
    return SetTimesNative(creation, lastAccess, lastWrite);
}

uint32_t FileHandle::Flush() {
    if (!IsOpen()) return FailWithOsError(WinError::kInvalidHandle);
    return FlushNative();
}

uint32_t FileHandle::Close() {
    if (!IsOpen()) return 0;
    // m_handle is marked closed before the backend call, so the handle is given up even when
    // closing fails. A second Close, or the destructor, then returns 0 without touching it.
    const intptr_t handle = m_handle;
    m_handle = kClosed;
    return CloseNative(handle);
}

}  // namespace Platform
