#pragma once
// The legacy engine's file services on 8-bit paths. Paths are converted to UTF-16 with the
// ANSI code page and handed to the wide file layer; failures come back as CAnsiFileException
// naming the 8-bit path the engine knows the file by.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/attribute_data.h"
#include "engine/byte_source.h"
#include "engine/mfcex/file.h"
#include "engine/mfcex/file_exception.h"
#include "engine/temporary_file.h"
#include "legacy/legacy_errors.h"

namespace SLTDLibV1 {

using SLTDLibV2::AttributeData;
using SLTDLibV2::FileTime;

// The UTF-16 form of an 8-bit path; a path that is no text of the code page raises
// UUnicodeUtility::UnrepresentableCharacter.
std::u16string WidePath(std::string_view path);

// Runs a wide file-layer operation; its file exception is raised again as CAnsiFileException
// with the 8-bit path.
template <class Operation>
auto NamingFailures(const std::string& path, Operation&& operation) -> decltype(operation()) {
    try {
        return operation();
    } catch (const SLTDLibV2::MFCEx::CFileExceptionW& error) {
        throw CAnsiFileException(error.m_lOsError, path);
    }
}

class CAnsiFile {
public:
    using CFileW = SLTDLibV2::MFCEx::CFileW;
    // Containers being read.
    static constexpr uint32_t kOpenRead = CFileW::modeRead | CFileW::shareDenyWrite;
    // Source files: a FIFO or device that took the place of a walked file is refused at
    // once, never read.
    static constexpr uint32_t kOpenSource = kOpenRead | CFileW::modeRegularOnly;

    // Opens the file at path (made absolute by the file layer).
    void Open(const std::string& path, uint32_t flags);
    // Creates and opens the temporary file that stands for path; failures name path.
    void Open(const std::string& path, SLTDLibV2::TemporaryFile& temporary);

    size_t ReadAt(uint64_t offset, void* buffer, size_t count);
    void WriteAt(uint64_t offset, const void* buffer, size_t count);
    void SetLength(uint64_t length);
    uint64_t GetLength();
    FileTime GetLastWriteTime();
    void SetFileTimes(const FileTime& creation, const FileTime& lastAccess, const FileTime& lastWrite);
    void Flush();
    void Close();

private:
    CFileW m_file;
    std::string m_path;
};

// Positioned reading from an open 8-bit file, for the chunk directory reader; read failures
// name the file.
class CAnsiFileSource final : public SLTDLibV2::ByteSource {
public:
    explicit CAnsiFileSource(CAnsiFile& file) : m_file(file) {}
    size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t count) override { return m_file.ReadAt(offset, buffer, count); }

private:
    CAnsiFile& m_file;
};

// True when an item exists at exactly this path (its attribute data is then in data), false
// when it is absent; throws CAnsiFileException when it cannot be examined.
bool FindAnsiItem(const std::string& path, AttributeData& data);

// The attribute data of an input path and its long form (short 8.3 names expanded): the
// path and then its long form are checked for lost characters ("?": _ThrowCode 1), and the
// data returned is that of the long form.
AttributeData CheckedAttributes(const std::string& path, std::string& longPath);

// Creates a folder. A drive root is left alone and an existing folder is accepted; any
// other failure raises CAnsiFileException with the path.
void CreateAnsiFolder(const std::string& path);

// Sets the attribute word; failure raises CAnsiFileException with the path.
void SetAnsiAttributes(const std::string& path, uint32_t attributes);

}  // namespace SLTDLibV1
