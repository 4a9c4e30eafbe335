// The portable part of CFile: flag decoding, argument checks, loops over partial reads and
// writes, and turning operating-system failures into CFileException.
#include "framework/file.h"

#include "framework/file_handle.h"
#include "platform/os_error.h"

namespace Framework {

std::optional<FileOpenRequest> DecodeOpenFlags(unsigned flags) {
    FileOpenRequest request;
    switch (flags & 0x3u) {
        case CFile::modeRead: request.read = true; break;
        case CFile::modeWrite: request.write = true; break;
        case CFile::modeReadWrite: request.read = request.write = true; break;
        default: return std::nullopt;
    }
    switch (flags & 0x70u) {
        case CFile::shareCompat:
        case CFile::shareExclusive: break;
        case CFile::shareDenyWrite: request.shareRead = true; break;
        case CFile::shareDenyRead: request.shareWrite = true; break;
        case CFile::shareDenyNone: request.shareRead = request.shareWrite = true; break;
        default: return std::nullopt;
    }
    if (flags & CFile::modeCreate) {
        request.disposition = (flags & CFile::modeNoTruncate) ? FileOpenRequest::Disposition::OpenAlways
                                                               : FileOpenRequest::Disposition::CreateAlways;
    }
    request.inheritable = (flags & CFile::modeNoInherit) == 0;
    return request;
}

}  // namespace Framework

CFile::CFile(const std::u16string& path, unsigned openFlags) {
    CFileException error;
    if (!Open(path, openFlags, &error)) throw error;
}

CFile::~CFile() {
    if (IsOpen()) Framework::CloseFileHandle(m_hFile);
}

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
    const auto request = Framework::DecodeOpenFlags(openFlags);
    if (!request) return fail(kInvalidParameter);

    const intptr_t handle = Framework::OpenFileHandle(path, *request);
    if (handle == Framework::kNoHandle) return fail(Platform::LastOsError());
    m_hFile = handle;
    m_strFileName = path;
    return true;
}

size_t CFile::Read(void* buffer, size_t count) {
    RequireOpen();
    auto* out = static_cast<uint8_t*>(buffer);
    size_t total = 0;
    while (total < count) {
        size_t done = 0;
        if (!Framework::ReadFileHandle(m_hFile, out + total, count - total, done)) ThrowLastError();
        if (done == 0) break;  // end of file
        total += done;
    }
    return total;
}

void CFile::Write(const void* buffer, size_t count) {
    RequireOpen();
    const auto* in = static_cast<const uint8_t*>(buffer);
    size_t total = 0;
    while (total < count) {
        size_t done = 0;
        if (!Framework::WriteFileHandle(m_hFile, in + total, count - total, done)) ThrowLastError();
        if (done == 0) {
            // The system accepted nothing more without naming an error: the medium is full.
            throw CFileException(CFileException::diskFull, static_cast<int32_t>(Platform::WinError::kDiskFull), m_strFileName);
        }
        total += done;
    }
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from) {
    RequireOpen();
    uint64_t position = 0;
    if (!Framework::SeekFileHandle(m_hFile, offset, from, position)) ThrowLastError();
    return position;
}

uint64_t CFile::GetPosition() const {
    RequireOpen();
    uint64_t position = 0;
    if (!Framework::SeekFileHandle(m_hFile, 0, current, position)) ThrowLastError();
    return position;
}

uint64_t CFile::GetLength() const {
    RequireOpen();
    uint64_t length = 0;
    if (!Framework::GetFileHandleLength(m_hFile, length)) ThrowLastError();
    return length;
}

void CFile::SetLength(uint64_t length) {
    RequireOpen();
    if (!Framework::SetFileHandleLength(m_hFile, length)) ThrowLastError();
}

void CFile::Flush() {
    if (!IsOpen()) return;
    if (!Framework::FlushFileHandle(m_hFile)) ThrowLastError();
}

void CFile::Close() {
    if (!IsOpen()) return;
    const intptr_t handle = m_hFile;
    m_hFile = kNoHandle;
    if (!Framework::CloseFileHandle(handle)) ThrowLastError();
}

void CFile::RequireOpen() const {
    // Checked here because a closed handle's value means "this process" to some Win32 calls.
    if (!IsOpen()) CFileException::ThrowOsError(Platform::WinError::kInvalidHandle, m_strFileName);
}

void CFile::ThrowLastError() const { CFileException::ThrowOsError(Platform::LastOsError(), m_strFileName); }
