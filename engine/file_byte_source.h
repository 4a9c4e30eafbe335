#pragma once
// A ByteSource over an open wide file: positional reads, so the container is read wherever
// it is needed without seeking back and forth.
#include "engine/byte_source.h"
#include "engine/mfcex/file.h"

namespace SLTDLibV2 {

class FileByteSource : public ByteSource {
public:
    explicit FileByteSource(MFCEx::CFileW& file) : m_file(file) {}

    // Read failures of the file throw CFileExceptionW.
    size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t count) override { return m_file.ReadAt(offset, buffer, count); }

private:
    MFCEx::CFileW& m_file;
};

}  // namespace SLTDLibV2
