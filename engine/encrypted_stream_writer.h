#pragma once
// CBC streams written into a container: plaintext goes into a fixed buffer, which is
// encrypted in place in one call (the cipher's bulk path) and written at its position
// when full; a stream's end is padded with zeros to the block length. Streams that follow
// one another in the file share the buffer, so many small files cost one write, not one
// each: call WritePending when done. Callers may produce straight into the buffer
// (FreeSpace, then Commit) to save a copy.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "cipher/crypter.h"
#include "engine/mfcex/file.h"

namespace SLTDLibV2 {

class EncryptedStreamWriter {
public:
    // bufferSize must be a non-zero multiple of the crypter's block length.
    EncryptedStreamWriter(MFCEx::CFileW& file, CCrypter& crypter, size_t bufferSize);
    ~EncryptedStreamWriter();
    EncryptedStreamWriter(const EncryptedStreamWriter&) = delete;
    EncryptedStreamWriter& operator=(const EncryptedStreamWriter&) = delete;

    // Starts a stream at offset; the caller has set the crypter's initial vector. Bytes of
    // earlier streams still in the buffer are written first unless this one follows them.
    void Begin(uint64_t offset);

    // The unused rest of the buffer (never empty), and how much of it was filled.
    std::span<uint8_t> FreeSpace();
    void Commit(size_t count);
    void Append(const void* data, size_t count);

    // Pads and encrypts the stream's rest, which waits in the buffer for the next write;
    // returns the bytes the stream takes in the file (its plaintext length rounded up to
    // the block length).
    uint64_t Finish();
    // Writes every finished stream still in the buffer.
    void WritePending();
    // The plaintext bytes given since Begin, before padding.
    uint64_t PlainLength() const { return m_plainLength; }

private:
    void EncryptCurrent();

    MFCEx::CFileW& m_file;
    CCrypter& m_crypter;
    size_t m_blockLength;
    size_t m_bufferSize;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint64_t m_bufferOffset = 0;  // where the buffer's first byte goes in the file
    size_t m_encrypted = 0;       // buffer bytes already encrypted (earlier streams, earlier blocks)
    size_t m_filled = 0;          // buffer bytes in use
    uint64_t m_start = 0;         // where the current stream starts in the file
    uint64_t m_plainLength = 0;
};

}  // namespace SLTDLibV2
