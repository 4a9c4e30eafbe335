#pragma once
// An open file of the operating system, the one low-level file handle both file classes
// (CFile of the framework, CFileW of the engine) are thin layers over.
//
// Every operation returns 0 or the Windows error number of its failure (never 0 for a
// failure) and leaves that number as the thread's last OS error. An operation on a closed
// handle fails with "invalid handle" (6) without reaching the system, where a closed
// handle's value could mean something else. Paths are used as given: making them absolute
// or adapting them to a volume is the caller's business.
//
// Share modes are enforced by Win32 only: POSIX has no mandatory open-time sharing, and
// advisory locks bind only programs that ask for them, so the share bits of a request are
// accepted and ignored there.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/attribute_data.h"
#include "platform/file_open_flags.h"

namespace Platform {

enum class SeekOrigin : uint32_t { kBegin = 0, kCurrent = 1, kEnd = 2 };

class FileHandle {
public:
    FileHandle() = default;
    // Closes an open handle; a failure to close is not reported here (call Close for that).
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Opens path as the request says; a handle already open fails with "invalid parameter".
    // A folder is refused with "access denied" on every platform.
    uint32_t Open(const std::u16string& path, const FileOpenRequest& request);
    // Takes over a handle (POSIX: descriptor) opened elsewhere, which it closes from then
    // on; a handle already open fails with "invalid parameter" and leaves `native` alone.
    uint32_t Adopt(intptr_t native);
    bool IsOpen() const { return m_handle != kClosed; }

    // Reads at the current position until count bytes or the end of the file; `done` is the
    // number read (also on failure: what was read before it).
    uint32_t Read(void* buffer, size_t count, size_t& done);
    // Writes at the current position until all count bytes are written or the system takes
    // none without naming an error (then 0 is returned with done < count: the medium is full).
    uint32_t Write(const void* buffer, size_t count, size_t& done);
    // As Read and Write at a given offset. The current position afterwards is unspecified.
    uint32_t ReadAt(uint64_t offset, void* buffer, size_t count, size_t& done);
    uint32_t WriteAt(uint64_t offset, const void* buffer, size_t count, size_t& done);

    // Moves the position; a target before the start fails with "negative seek" (131) and an
    // origin beyond kEnd with "invalid parameter".
    uint32_t Seek(int64_t offset, uint32_t origin, uint64_t& position);
    uint32_t GetLength(uint64_t& length) const;
    // The file's last-write time as the system reports it now.
    uint32_t GetLastWriteTime(FileTime& time) const;
    // Cuts or extends (with zero bytes) the file; the position moves to length.
    uint32_t SetLength(uint64_t length);
    // As SetLength, but first asks the file system to reserve the room in one piece. Where it
    // cannot, this is SetLength alone.
    uint32_t Allocate(uint64_t length);
    // Sets the given times; a null pointer leaves that time alone. POSIX cannot set a creation
    // time: it is ignored there.
    uint32_t SetTimes(const FileTime* creation, const FileTime* lastAccess, const FileTime* lastWrite);
    // Writes the system's buffers for this file through to the device.
    uint32_t Flush();
    // Gives up the handle, also when the system reports a failure (which is then returned).
    // Closing a closed handle does nothing and returns 0.
    uint32_t Close();

private:
    static constexpr intptr_t kClosed = -1;  // invalid handle and invalid descriptor alike

    // Backend: one system call each; `done` is what it moved (0 at the end of the file).
    // `offset` null means the current position.
    uint32_t ReadOnce(void* buffer, size_t count, const uint64_t* offset, size_t& done);
    uint32_t WriteOnce(const void* buffer, size_t count, const uint64_t* offset, size_t& done);
    uint32_t OpenNative(const std::u16string& path, const FileOpenRequest& request);
    uint32_t SeekNative(int64_t offset, SeekOrigin origin, uint64_t& position);
    uint32_t GetLengthNative(uint64_t& length) const;
    uint32_t GetLastWriteTimeNative(FileTime& time) const;
    uint32_t SetLengthNative(uint64_t length);
    uint32_t ReserveNative(uint64_t length);
    uint32_t SetTimesNative(const FileTime* creation, const FileTime* lastAccess, const FileTime* lastWrite);
    uint32_t FlushNative();
    uint32_t CloseNative(intptr_t handle);

    intptr_t m_handle = kClosed;
};

}  // namespace Platform
