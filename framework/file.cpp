// CFile over the platform's file handle: argument checks, the framework's short-write rule and
// turning operating-system failures into CFileException.
#include "framework/file.h"

#include "platform/os_error.h"

CFile::CFile(const std::u16string& path, unsigned openFlags) {
    CFileException error;
    if (!Open(path, openFlags, &error)) throw error;
}

CFile::~CFile() = default;  // the handle closes itself

bool CFile::Open(const std::u16string& path, unsigned openFlags, CFileException* error) {
    using namespace Platform::WinError;
    auto fail = [&](uint32_t osError) {
        if (error) *error = CFileException(CFileException::OsErrorToException(osError), static_cast<int32_t>(osError), path);
        return false;
    };
    if (IsOpen()) return fail(kInvalidParameter);
    // A NUL inside the path would silently cut it short at the system call and name
    // another file.
    if (path.empty() || path.find(u'\0') != std::u16string::npos) return fail(kInvalidName);
    const auto request = Platform::DecodeOpenFlags(openFlags);
    if (!request) return fail(kInvalidParameter);
    if (const uint32_t osError = m_file.Open(path, *request)) return fail(osError);
    m_strFileName = path;
    return true;
}

size_t CFile::Read(void* buffer, size_t count) {
    size_t done = 0;
    Check(m_file.Read(buffer, count, done));
    return done;
}

void CFile::Write(const void* buffer, size_t count) {
    size_t done = 0;
    Check(m_file.Write(buffer, count, done));
    if (done < count) {
        // The system accepted nothing more without naming an error: the medium is full.
        throw CFileException(CFileException::diskFull, static_cast<int32_t>(Platform::WinError::kDiskFull), m_strFileName);
    }
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from) {
    uint64_t position = 0;
    Check(m_file.Seek(offset, from, position));
    return position;
}

uint64_t CFile::GetPosition() const {
    uint64_t position = 0;
    Check(m_file.Seek(0, current, position));
    return position;
}

uint64_t CFile::GetLength() const {
    uint64_t length = 0;
    Check(m_file.GetLength(length));
    return length;
}

void CFile::SetLength(uint64_t length) { Check(m_file.SetLength(length)); }

void CFile::Flush() {
    if (IsOpen()) Check(m_file.Flush());
}

void CFile::Close() { Check(m_file.Close()); }

void CFile::Check(uint32_t osError) const {
    if (osError != 0) CFileException::ThrowOsError(osError, m_strFileName);
}
