#pragma once
// The file class of our framework layer: an open file with a position, read and written in
// bytes. Paths are UTF-16. Open flags and failure causes use the application framework's
// values, so callers written against that framework keep their numbers.
//
// Every failure except a failed Open(path, flags, error) throws a CFileException by value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/file_exception.h"
#include "platform/file_handle.h"

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = Platform::FileOpenFlag::kModeRead,
        modeWrite = Platform::FileOpenFlag::kModeWrite,
        modeReadWrite = Platform::FileOpenFlag::kModeReadWrite,
        shareCompat = Platform::FileOpenFlag::kShareCompat,  // treated as shareExclusive
        shareExclusive = Platform::FileOpenFlag::kShareExclusive,
        shareDenyWrite = Platform::FileOpenFlag::kShareDenyWrite,
        shareDenyRead = Platform::FileOpenFlag::kShareDenyRead,
        shareDenyNone = Platform::FileOpenFlag::kShareDenyNone,
        modeNoInherit = Platform::FileOpenFlag::kModeNoInherit,
        modeCreate = Platform::FileOpenFlag::kModeCreate,         // create, or truncate an existing file ...
        modeNoTruncate = Platform::FileOpenFlag::kModeNoTruncate  // ... unless this is given as well
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens the file or throws the CFileException that Open would have reported.
    CFile(const std::u16string& path, unsigned openFlags);
    // Closes an open file; a failure to close is not reported here.
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens the file. On failure returns false and, when `error` is given, fills it in.
    bool Open(const std::u16string& path, unsigned openFlags, CFileException* error = nullptr);
    // Reads up to `count` bytes; fewer only at the end of the file.
    size_t Read(void* buffer, size_t count);
    // Writes all `count` bytes; a short write throws diskFull.
    void Write(const void* buffer, size_t count);
    // Moves the position and returns the new one; a position before the start throws badSeek.
    uint64_t Seek(int64_t offset, SeekPosition from);
    void SeekToBegin() { Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }
    uint64_t GetPosition() const;
    uint64_t GetLength() const;
    // Cuts or extends (with zero bytes) the file to `length`; the position moves to `length`.
    void SetLength(uint64_t length);
    void Flush();
    // Gives up the handle; a failure is thrown after the handle is gone.
    void Close();

    bool IsOpen() const { return m_file.IsOpen(); }
    const std::u16string& GetFilePath() const { return m_strFileName; }

private:
    // Throws the CFileException for a nonzero error of the handle, naming this file.
    void Check(uint32_t osError) const;

    mutable Platform::FileHandle m_file;
    std::u16string m_strFileName;
};
