/*
 * Implements the 8-bit-path file services. WidePath turns each path into UTF-16 with the ANSI code
 * page, and the wide file layer (MFCEx) does the work. NamingFailures re-raises each wide file
 * exception as CAnsiFileException carrying the 8-bit path. CAnsiFile keeps the path given to Open
 * in m_path, so every later operation on the open file names it in its failures.
 */
#include "legacy/ansi_file.h"

#include "engine/mfcex/file_system.h"
#include "legacy/ansi_code_page.h"
#include "legacy/ansi_text.h"
#include "platform/os_error.h"
#include "platform/path_root.h"
#include "platform/code_page.h"

namespace SLTDLibV1 {

namespace MFCEx = SLTDLibV2::MFCEx;

std::u16string WidePath(std::string_view path) {
    std::optional<std::u16string> wide = Platform::CodePageToUtf16(Platform::CodePage::kAnsi, path);
    // A path whose bytes the code page cannot decode never reaches the file layer. It raises the
    // same exception as a path refused by HasLostCharacter.
    if (!wide) throw UUnicodeUtility::UnrepresentableCharacter;
    return std::move(*wide);
}

void CAnsiFile::Open(const std::string& path, uint32_t flags) {
    // m_path is set first, so a failing open and every later call on this file report this path.
    m_path = path;
    MFCEx::CFileExceptionW error;
    // This open reports failure through its return value and the error object, not through
    // NamingFailures, so the OS error code is taken from the object here.
    if (!m_file.Open(WidePath(path), flags, &error)) throw CAnsiFileException(error.m_lOsError, m_path);
}

void CAnsiFile::Open(const std::string& path, SLTDLibV2::TemporaryFile& temporary) {
    m_path = path;
    NamingFailures(m_path, [&] { temporary.Open(m_file); });
}

size_t CAnsiFile::ReadAt(uint64_t offset, void* buffer, size_t count) {
    return NamingFailures(m_path, [&] { return m_file.ReadAt(offset, buffer, count); });
}

void CAnsiFile::WriteAt(uint64_t offset, const void* buffer, size_t count) {
    NamingFailures(m_path, [&] { m_file.WriteAt(offset, buffer, count); });
}

void CAnsiFile::SetLength(uint64_t length) {
    NamingFailures(m_path, [&] { m_file.SetLength(length); });
}

uint64_t CAnsiFile::GetLength() {
    return NamingFailures(m_path, [&] { return m_file.GetLength(); });
}

FileTime CAnsiFile::GetLastWriteTime() {
    return NamingFailures(m_path, [&] { return m_file.GetLastWriteTime(); });
}

void CAnsiFile::SetFileTimes(const FileTime& creation, const FileTime& lastAccess, const FileTime& lastWrite) {
    NamingFailures(m_path, [&] { m_file.SetFileTime(&creation, &lastAccess, &lastWrite); });
}

void CAnsiFile::Flush() {
    NamingFailures(m_path, [&] { m_file.Flush(); });
}

void CAnsiFile::Close() {
    NamingFailures(m_path, [&] { m_file.Close(); });
}

bool FindAnsiItem(const std::string& path, AttributeData& data) {
    if (MFCEx::TryGetAttributeData(WidePath(path), data)) return true;
    // Only an item known to be absent is reported so; one that cannot be examined might
    // exist, and the caller would create (truncate) it without asking.
    const uint32_t error = Platform::LastOsError();
    if (error != Platform::WinError::kFileNotFound && error != Platform::WinError::kPathNotFound) {
        throw CAnsiFileException(static_cast<int32_t>(error), path);
    }
    return false;
}

AttributeData CheckedAttributes(const std::string& path, std::string& longPath) {
    // A '?' marks a character lost in an earlier conversion, so such a path is refused before it
    // reaches the file system.
    if (HasLostCharacter(path)) throw UUnicodeUtility::UnrepresentableCharacter;
    const std::u16string wide = WidePath(path);
    const AttributeData data = NamingFailures(path, [&] { return MFCEx::GetAttributeData(wide); });
    const std::u16string wideLong = NamingFailures(path, [&] { return MFCEx::GetLongPath(wide); });
    // The long form comes back as UTF-16, and FromWide puts '?' for any character the code page
    // lacks; this is why the long form is checked a second time.
    longPath = AnsiCodePage::FromWide(wideLong);
    // When expansion changed nothing, for example a path with no 8.3 names, the first data already
    // belongs to the long form. Otherwise the data is read again for the long path, so that
    // failures name that path.
    if (longPath == path) return data;
    if (HasLostCharacter(longPath)) throw UUnicodeUtility::UnrepresentableCharacter;
    return NamingFailures(longPath, [&] { return MFCEx::GetAttributeData(wideLong); });
}

void CreateAnsiFolder(const std::string& path) {
    const std::u16string wide = WidePath(path);
    // A bare drive root cannot be created and is skipped without calling the file layer.
    if (Platform::IsRootOnly(wide)) return;
    NamingFailures(path, [&] { MFCEx::CreateFolder(wide); });
}

void SetAnsiAttributes(const std::string& path, uint32_t attributes) {
    const std::u16string wide = WidePath(path);
    NamingFailures(path, [&] { MFCEx::SetAttributes(wide, attributes); });
}

}  // namespace SLTDLibV1
