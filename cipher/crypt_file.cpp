#include "cipher/crypt_file.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "cipher/secure_buffer.h"
#include "platform/os_error.h"

namespace {

size_t RoundUp(size_t value, size_t block) { return (value + block - 1) / block * block; }

}  // namespace

CCryptFile::~CCryptFile() = default;  // the CFile closes itself

void CCryptFile::SetCrypter(CCrypter* crypter) { m_crypter = crypter; }

void CCryptFile::Open(const std::u16string& path, unsigned openFlags) {
    CFileException error;
    if (!m_file.Open(path, openFlags, &error)) throw error;
}

void CCryptFile::SetLength(uint64_t length) {
    const uint64_t block = BlockLength();
    // Rounding must not wrap around to a short length and cut the file.
    if (length > UINT64_MAX - (block - 1)) CFileException::ThrowOsError(Platform::WinError::kInvalidParameter, m_file.GetFilePath());
    m_file.SetLength((length + block - 1) / block * block);
}

uint64_t CCryptFile::GetLength() {
    const uint64_t physical = m_file.GetLength();
    if (physical == 0) return 0;
    const size_t block = BlockLength();
    const uint64_t position = m_file.GetPosition();
    // A file shorter than one block is damaged; its bytes are read from the start instead of
    // seeking before it.
    const uint64_t lastBlock = physical >= block ? physical - block : 0;
    m_file.Seek(static_cast<int64_t>(lastBlock), CFile::begin);
    SecureBuffer plain(block);
    const size_t got = Read(plain.data(), block);
    const size_t content = static_cast<size_t>(std::find(plain.begin(), plain.begin() + got, 0) - plain.begin());
    m_file.Seek(static_cast<int64_t>(position), CFile::begin);
    return lastBlock + content;
}

size_t CCryptFile::Read(void* buffer, size_t count) {
    const size_t block = BlockLength();
    const uint64_t position = m_file.GetPosition();
    const size_t skip = static_cast<size_t>(position % block);
    m_file.Seek(-static_cast<int64_t>(skip), CFile::current);

    const size_t length = RoundUp(count + skip, block);
    SecureBuffer plain(length);
    const size_t got = m_file.Read(plain.data(), length);
    m_crypter->Decrypt(plain.data(), plain.data(), length, 1);
    // When the file ends before the position (another handle cut it), nothing is delivered.
    const size_t delivered = got > skip ? std::min(count, got - skip) : 0;
    if (delivered > 0) std::memcpy(buffer, plain.data() + skip, delivered);
    m_file.Seek(static_cast<int64_t>(position + delivered), CFile::begin);
    return delivered;
}

void CCryptFile::Write(const void* buffer, size_t count) {
    const size_t block = BlockLength();
    const uint64_t position = m_file.GetPosition();
    const size_t skip = static_cast<size_t>(position % block);
    m_file.Seek(-static_cast<int64_t>(skip), CFile::current);

    const size_t length = RoundUp(count + skip, block);
    SecureBuffer plain(length);
    if (skip != 0) {
        // Keep the bytes of the first block that lie before the position.
        const size_t readBack = Read(plain.data(), length);
        m_file.Seek(-static_cast<int64_t>(readBack), CFile::current);
    }
    if (count > 0) std::memcpy(plain.data() + skip, buffer, count);
    m_crypter->Encrypt(plain.data(), plain.data(), length, 1);
    m_file.Write(plain.data(), length);
    m_file.Seek(static_cast<int64_t>(position + count), CFile::begin);
}

void CCryptFile::Close() { m_file.Close(); }

void CCryptFile::SeekToBegin() { m_file.SeekToBegin(); }

size_t CCryptFile::BlockLength() const {
    // Using the file without a keyed crypter is a programming error, not a data error.
    if (m_crypter == nullptr || !m_crypter->m_cipher) throw std::logic_error("CCryptFile used without a crypter");
    const int block = m_crypter->BlockLength();
    if (block <= 0) throw std::logic_error("CCryptFile used with a crypter that has no key");
    return static_cast<size_t>(block);
}
