#pragma once
// The operating-system side of CFile: one small function per file operation, implemented by
// file_posix.cpp and file_win32.cpp. Every function that fails returns false (or kNoHandle)
// and leaves the Windows error number in Platform::LastOsError().
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Framework {

inline constexpr intptr_t kNoHandle = -1;

// Open flags decoded into what the operating system is asked for.
struct FileOpenRequest {
    enum class Disposition { OpenExisting, CreateAlways, OpenAlways };

    bool read = false;
    bool write = false;
    bool shareRead = false;   // others may open the file for reading
    bool shareWrite = false;  // others may open the file for writing
    Disposition disposition = Disposition::OpenExisting;
    bool inheritable = true;  // child processes inherit the handle
};

// Decodes framework open flags; nullopt when the access or share bits name no mode.
std::optional<FileOpenRequest> DecodeOpenFlags(unsigned flags);

intptr_t OpenFileHandle(const std::u16string& path, const FileOpenRequest& request);
// One read or write call; `done` may be below `count`.
bool ReadFileHandle(intptr_t handle, void* buffer, size_t count, size_t& done);
bool WriteFileHandle(intptr_t handle, const void* buffer, size_t count, size_t& done);
// `from` is 0 begin, 1 current, 2 end. A resulting position below 0 fails with
// WinError 131 (negative seek) on every platform.
bool SeekFileHandle(intptr_t handle, int64_t offset, int from, uint64_t& position);
bool GetFileHandleLength(intptr_t handle, uint64_t& length);
// Moves the position to `length` and makes that the end of the file.
bool SetFileHandleLength(intptr_t handle, uint64_t length);
bool FlushFileHandle(intptr_t handle);
bool CloseFileHandle(intptr_t handle);

}  // namespace Framework
