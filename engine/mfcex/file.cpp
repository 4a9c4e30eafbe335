#include "engine/mfcex/file.h"

namespace SLTDLibV2::MFCEx {

CFileW::CFileW(const std::u16string& path, uint32_t flags) {
    CFileExceptionW error;
    if (!Open(path, flags, &error)) throw error;
}

CFileW::~CFileW() {
    if (m_bCloseOnDelete) Abort();
}

bool CFileW::Open(const std::u16string& path, uint32_t flags, CFileExceptionW* error) {
    Abort();
    const uint32_t osError = OpenHandle(path, flags);
    if (osError == 0) {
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

void CFileW::Close() {
    if (!IsOpen()) return;
    m_bCloseOnDelete = false;
    ThrowFileException(ReleaseHandle(), u"");
}

void CFileW::Abort() {
    if (!IsOpen()) return;
    m_bCloseOnDelete = false;
    ReleaseHandle();
}

}  // namespace SLTDLibV2::MFCEx
