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

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,  // treated as shareExclusive
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,    // create, or truncate an existing file ...
        modeNoTruncate = 0x2000 // ... unless this is given as well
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

    bool IsOpen() const { return m_hFile != kNoHandle; }
    const std::u16string& GetFilePath() const { return m_strFileName; }

private:
    static constexpr intptr_t kNoHandle = -1;  // invalid handle and invalid descriptor alike

    void RequireOpen() const;
    [[noreturn]] void ThrowLastError() const;

    intptr_t m_hFile = kNoHandle;
    std::u16string m_strFileName;
};
