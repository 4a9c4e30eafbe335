// CFileW over the platform's file handle: the engine's rules on top of it (an absolute path,
// the short-write cause, which failures name the file).
#include "engine/mfcex/file.h"

#include "engine/mfcex/open_path.h"
#include "platform/os_error.h"

namespace SLTDLibV2::MFCEx {

// A failed open is reported only by throwing the exception Open filled in, so a constructed object
// is always open.
CFileW::CFileW(const std::u16string& path, uint32_t flags) {
    CFileExceptionW error;
    if (!Open(path, flags, &error)) throw error;
}

CFileW::~CFileW() {
    // Abort, not Close, because a destructor must not throw; close errors are lost here.
    if (m_bCloseOnDelete) Abort();
}

bool CFileW::Open(const std::u16string& path, uint32_t flags, CFileExceptionW* error) {
    // Closing first means that a failed Open leaves the object closed rather than holding the
    // previous file.
    Abort();
    std::u16string full;
    // A non-zero result from making the path absolute skips the open; the flags are decoded only
    // once the path is usable.
    uint32_t osError = OpenPath(path, full);
    if (osError == 0) {
        const auto request = Platform::DecodeOpenFlags(flags);
        // Flags that decode to no request fail with the invalid-parameter error, without touching
        // the file system.
        osError = request ? m_file.Open(full, *request) : Platform::FailWithOsError(Platform::WinError::kInvalidParameter);
    }
    if (osError == 0) {
        // Later exceptions name the absolute path, while a failure here names the path as the
        // caller gave it.
        m_strFileName = full;
        m_bCloseOnDelete = true;
        return true;
    }
    if (error) {
        const auto code = static_cast<int32_t>(osError);
        // A path too long to open involves no system call, hence no OS error: it is a bad path.
        const int32_t cause = code == CFileExceptionW::kNoOsError ? static_cast<int32_t>(CFileExceptionW::badPath)
                                                                   : CFileExceptionW::OsErrorToCause(code);
        *error = CFileExceptionW(cause, code, path);
    }
    return false;
}

void CFileW::Attach(intptr_t native, const std::u16string& path) {
    Abort();
    // If Adopt fails this throws before the name and the close flag are set, leaving the object
    // closed by the Abort above.
    ThrowFileException(m_file.Adopt(native), path);
    m_strFileName = path;
    m_bCloseOnDelete = true;
}

uint32_t CFileW::Read(void* buffer, uint32_t count) {
    size_t done = 0;
    // Read, seek, length, flush and close failures pass an empty path, so their exceptions carry
    // no file name.
    ThrowFileException(m_file.Read(buffer, count, done), u"");
    return static_cast<uint32_t>(done);
}

void CFileW::Write(const void* buffer, uint32_t count) { WriteAll(nullptr, buffer, count); }

size_t CFileW::ReadAt(uint64_t offset, void* buffer, size_t count) {
    size_t done = 0;
    ThrowFileException(m_file.ReadAt(offset, buffer, count, done), u"");
    return done;
}

void CFileW::WriteAt(uint64_t offset, const void* buffer, size_t count) { WriteAll(&offset, buffer, count); }

void CFileW::WriteAll(const uint64_t* offset, const void* buffer, size_t count) {
    size_t done = 0;
    ThrowFileException(offset ? m_file.WriteAt(*offset, buffer, count, done) : m_file.Write(buffer, count, done), m_strFileName);
    // The system may accept fewer bytes without reporting an OS error; that short count becomes
    // diskFull with kNoOsError.
    if (done < count) throw CFileExceptionW(CFileExceptionW::diskFull, CFileExceptionW::kNoOsError, m_strFileName);
}

uint64_t CFileW::Seek(int64_t offset, uint32_t from) {
    uint64_t position = 0;
    ThrowFileException(m_file.Seek(offset, from, position), u"");
    return position;
}

uint64_t CFileW::GetPosition() const {
    uint64_t position = 0;
    // Seeking by 0 from the current position moves nothing and returns the position, which lets a
    // const method ask through the mutable handle.
    ThrowFileException(m_file.Seek(0, current, position), u"");
    return position;
}

void CFileW::SetLength(uint64_t newLength) { ThrowFileException(m_file.SetLength(newLength), m_strFileName); }

void CFileW::Allocate(uint64_t newLength) { ThrowFileException(m_file.Allocate(newLength), m_strFileName); }

uint64_t CFileW::GetLength() const {
    uint64_t length = 0;
    ThrowFileException(m_file.GetLength(length), u"");
    return length;
}

FileTime CFileW::GetLastWriteTime() const {
    FileTime time;
    ThrowFileException(m_file.GetLastWriteTime(time), m_strFileName);
    return time;
}

void CFileW::SetFileTime(const FileTime* creation, const FileTime* lastAccess, const FileTime* lastWrite) {
    ThrowFileException(m_file.SetTimes(creation, lastAccess, lastWrite), m_strFileName);
}

void CFileW::Flush() { ThrowFileException(m_file.Flush(), u""); }

void CFileW::Close() {
    // The flag is cleared before closing, so a close that throws is not followed by a second close
    // in the destructor.
    m_bCloseOnDelete = false;
    ThrowFileException(m_file.Close(), u"");
}

void CFileW::Abort() {
    m_bCloseOnDelete = false;
    m_file.Close();
}

}  // namespace SLTDLibV2::MFCEx
