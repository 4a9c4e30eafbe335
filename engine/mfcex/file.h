#pragma once
// A file opened by a UTF-16 path, with the application framework's open flags and
// file exceptions (see file_exception.h: failures throw CFileExceptionW by value).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/mfcex/file_exception.h"
#include "platform/attribute_data.h"
#include "platform/file_handle.h"

namespace SLTDLibV2::MFCEx {

class CFileW {
public:
    enum OpenFlags : uint32_t {
        modeRead = Platform::FileOpenFlag::kModeRead,
        modeWrite = Platform::FileOpenFlag::kModeWrite,
        modeReadWrite = Platform::FileOpenFlag::kModeReadWrite,
        shareCompat = Platform::FileOpenFlag::kShareCompat,
        shareExclusive = Platform::FileOpenFlag::kShareExclusive,
        shareDenyWrite = Platform::FileOpenFlag::kShareDenyWrite,
        shareDenyRead = Platform::FileOpenFlag::kShareDenyRead,
        shareDenyNone = Platform::FileOpenFlag::kShareDenyNone,
        modeNoInherit = Platform::FileOpenFlag::kModeNoInherit,
        modeCreate = Platform::FileOpenFlag::kModeCreate,          // create, truncating an existing file ...
        modeNoTruncate = Platform::FileOpenFlag::kModeNoTruncate,  // ... unless this is set too: open or create
        // Ours, beyond the framework's set: create only when nothing of that name exists
        // (else OS error 80, "file exists"); modeCreate and modeNoTruncate are then ignored.
        modeCreateNew = Platform::FileOpenFlag::kModeCreateNew,
        // Ours: a file this creates is open to its owner only (POSIX 0600; no effect on Windows).
        modeOwnerOnly = Platform::FileOpenFlag::kModeOwnerOnly,
        // Ours: only a regular file opens; a FIFO, socket or device fails with OS error 50
        // at once instead of waiting for a peer.
        modeRegularOnly = Platform::FileOpenFlag::kModeRegularOnly,
    };
    enum SeekPosition : uint32_t { begin = 0, current = 1, end = 2 };

    CFileW() = default;
    // Opens the file; throws CFileExceptionW (cause, OS error, path) on failure.
    CFileW(const std::u16string& path, uint32_t flags);
    // Closes the file; errors are ignored here (call Close to see them).
    virtual ~CFileW();

    CFileW(const CFileW&) = delete;
    CFileW& operator=(const CFileW&) = delete;

    // Makes the path absolute, then opens it. A full path of 260 characters or more is
    // refused on Windows with OS error -1 (cause badPath). On failure returns false and,
    // when error is given, fills it (cause, OS error, the path as given). A file already
    // open in this object is closed first. Access or share bits that name no mode are refused
    // with OS error 87. POSIX has no share modes: the share bits are accepted and not
    // enforced there.
    virtual bool Open(const std::u16string& path, uint32_t flags, CFileExceptionW* error = nullptr);

    // Takes over a handle (POSIX: descriptor) opened elsewhere, known by path from then on;
    // a file already open in this object is closed first.
    void Attach(intptr_t native, const std::u16string& path);

    // Reads up to count bytes at the current position; fewer at the end of the file
    // (0 at the end), never an exception for that.
    virtual uint32_t Read(void* buffer, uint32_t count);
    // Writes all count bytes; a write the system completes only partly throws diskFull
    // with OS error -1.
    virtual void Write(const void* buffer, uint32_t count);

    // Positional transfers that do not need a Seek first (pread/pwrite, overlapped offsets).
    // The current position afterwards is unspecified: Seek before using Read/Write again.
    size_t ReadAt(uint64_t offset, void* buffer, size_t count);
    void WriteAt(uint64_t offset, const void* buffer, size_t count);

    // Moves the position (from: begin, current or end); returns the new position.
    virtual uint64_t Seek(int64_t offset, uint32_t from);
    uint64_t GetPosition() const;
    // Extends (with zeros) or cuts the file; the position is left at newLength.
    virtual void SetLength(uint64_t newLength);
    // As SetLength, but first asks the file system to reserve the room in one piece, so
    // that writing the file later finds it allocated. Where the file system cannot, this is
    // SetLength alone; running out of room fails here instead of at a later write.
    void Allocate(uint64_t newLength);
    virtual uint64_t GetLength() const;
    // The last-write time the system reports for the open file now.
    FileTime GetLastWriteTime() const;
    // Sets the given times; a null pointer leaves that time alone. POSIX cannot set a
    // creation time: it is ignored there.
    virtual void SetFileTime(const FileTime* creation, const FileTime* lastAccess, const FileTime* lastWrite);
    // Writes the system's buffers for this file through to the device.
    virtual void Flush();
    // Closes the file. When the system reports a failure the handle is given up all the
    // same, then the failure is thrown. Closing a closed file does nothing.
    virtual void Close();
    // Closes without reporting failures.
    void Abort();

    bool IsOpen() const { return m_file.IsOpen(); }
    // From now on failures name path, and GetFilePath gives it: a temporary file reports
    // the file it stands for.
    void ReportAs(const std::u16string& path) { m_strFileName = path; }
    // The full path the file was opened by (or the one given to ReportAs).
    const std::u16string& GetFilePath() const { return m_strFileName; }

private:
    // Writes all count bytes at offset (null: the current position); a short write throws
    // diskFull with OS error -1.
    void WriteAll(const uint64_t* offset, const void* buffer, size_t count);

    mutable Platform::FileHandle m_file;
    bool m_bCloseOnDelete = false;
    std::u16string m_strFileName;
};

}  // namespace SLTDLibV2::MFCEx
