#include "engine/encrypted_stream_writer.h"

#include <cstring>

#include "cipher/secure_buffer.h"
#include "engine/oz_file_error.h"

namespace SLTDLibV2 {

EncryptedStreamWriter::EncryptedStreamWriter(MFCEx::CFileW& file, CCrypter& crypter, size_t bufferSize)
    : m_file(file),
      m_crypter(crypter),
      m_blockLength(static_cast<size_t>(crypter.BlockLength())),
      m_bufferSize(bufferSize),
      m_buffer(new uint8_t[bufferSize]) {
    if (m_blockLength == 0 || bufferSize == 0 || bufferSize % m_blockLength != 0) throw UOZFile::InternalError;
}

// Plaintext of user files passes through the buffer: it is not left in freed memory.
EncryptedStreamWriter::~EncryptedStreamWriter() { SecureWipe(m_buffer.get(), m_bufferSize); }

void EncryptedStreamWriter::Begin(uint64_t offset) {
    if (offset != m_bufferOffset + m_filled) {
        WritePending();
        m_bufferOffset = offset;
    }
    m_start = offset;
    m_plainLength = 0;
}

std::span<uint8_t> EncryptedStreamWriter::FreeSpace() { return {m_buffer.get() + m_filled, m_bufferSize - m_filled}; }

void EncryptedStreamWriter::Commit(size_t count) {
    if (count > m_bufferSize - m_filled) throw UOZFile::InternalError;
    m_filled += count;
    m_plainLength += count;
    if (m_filled == m_bufferSize) {
        EncryptCurrent();
        WritePending();
    }
}

void EncryptedStreamWriter::Append(const void* data, size_t count) {
    const auto* in = static_cast<const uint8_t*>(data);
    while (count > 0) {
        const std::span<uint8_t> space = FreeSpace();
        const size_t piece = count < space.size() ? count : space.size();
        std::memcpy(space.data(), in, piece);
        Commit(piece);
        in += piece;
        count -= piece;
    }
}

uint64_t EncryptedStreamWriter::Finish() {
    const size_t rest = m_filled % m_blockLength;
    if (rest != 0) {
        std::memset(m_buffer.get() + m_filled, 0, m_blockLength - rest);
        m_filled += m_blockLength - rest;
    }
    EncryptCurrent();
    return m_bufferOffset + m_filled - m_start;
}

void EncryptedStreamWriter::WritePending() {
    // Only whole streams or a full buffer are written, so no plaintext is left behind.
    if (m_encrypted != m_filled) throw UOZFile::InternalError;
    if (m_filled != 0) m_file.WriteAt(m_bufferOffset, m_buffer.get(), m_filled);
    m_bufferOffset += m_filled;
    m_filled = 0;
    m_encrypted = 0;
}

void EncryptedStreamWriter::EncryptCurrent() {
    m_crypter.Encrypt(m_buffer.get() + m_encrypted, m_buffer.get() + m_encrypted, m_filled - m_encrypted, 0);
    m_encrypted = m_filled;
}

}  // namespace SLTDLibV2
