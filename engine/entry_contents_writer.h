#pragma once
// Writes the contents of one source file into the data area as one CBC stream under the
// data key, with the entry id as initial vector: the plain bytes, or (compressed
// containers) a zlib stream of them, zero-padded to the block length. Exactly the size
// recorded at layout is taken from the file: a file that has grown since is cut there, one
// that has shrunk is made up with zeros, so the data area always matches its layout.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "cipher/crypter.h"
#include "cipher/secure_buffer.h"
#include "engine/encrypted_stream_writer.h"
#include "engine/mfcex/file.h"

namespace SLTDLibV2 {

// Told after each read from a source file how many bytes of the recorded size it brought.
class ContentsProgress {
public:
    virtual void Advance(uint64_t bytes) = 0;

protected:
    ~ContentsProgress() = default;
};

class EntryContentsWriter {
public:
    // Bytes per read from a source file and per write to the container.
    static constexpr size_t kBufferSize = 1024 * 1024;
    // Buffers in rotation when the encryption runs beside the reading and writing: enough
    // to keep the helper busy while the caller reads or writes one.
    static constexpr size_t kOverlappedBuffers = 4;

    // The crypter is keyed with R; the writer sets its initial vector for every entry and
    // owns it until WritePending returns. With overlapped, a helper thread encrypts (see
    // EncryptedStreamWriter); the bytes written are the same either way.
    EntryContentsWriter(MFCEx::CFileW& container, CCrypter& crypter, bool compressed, bool overlapped);
    ~EntryContentsWriter();
    EntryContentsWriter(const EntryContentsWriter&) = delete;
    EntryContentsWriter& operator=(const EntryContentsWriter&) = delete;

    struct Written {
        uint64_t storedLength = 0;  // bytes taken in the data area
        uint64_t streamLength = 0;  // plaintext (or zlib stream) bytes before padding
        uint64_t sourceBytes = 0;   // bytes the source gave, up to size: fewer when it shrank
    };

    // Writes `size` bytes of source at offset. An empty file writes nothing. Compression
    // that fails is the engine's internal error.
    Written Write(MFCEx::CFileW& source, uint64_t size, uint64_t entryId, uint64_t offset, ContentsProgress& progress);
    // Writes what is still buffered; call after the last entry.
    void WritePending() { m_stream.WritePending(); }

private:
    class Deflater;

    // Fills count bytes from the source, zeros once the source has ended.
    void ReadPiece(MFCEx::CFileW& source, uint8_t* buffer, size_t count);
    void WritePlain(MFCEx::CFileW& source, uint64_t size, ContentsProgress& progress);
    void WriteCompressed(MFCEx::CFileW& source, uint64_t size, ContentsProgress& progress);

    EncryptedStreamWriter m_stream;
    bool m_compressed;
    bool m_sourceEnded = false;
    uint64_t m_sourceBytes = 0;  // read from the current source so far
    SecureBuffer m_input;  // compressed containers: the deflater's input (user plaintext)
    std::unique_ptr<Deflater> m_deflater;
};

}  // namespace SLTDLibV2
