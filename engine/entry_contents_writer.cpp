/*
 * Streams each source file into the encrypted data area, either as is or through one zlib deflate
 * state that is reset for every entry. Write begins the encrypted stream at the entry's offset
 * with its id, takes the plain or the compressed path, and then finishes the stream to report the
 * stored, stream and source lengths. Both paths read the source only through ReadPiece, which
 * zero-fills once the file ends, so exactly the recorded size is consumed.
 */
#include "engine/entry_contents_writer.h"

#include <zlib.h>

#include <cstring>

#include "cipher/secure_buffer.h"
#include "engine/oz_file_error.h"

namespace SLTDLibV2 {

// One deflate state for the whole job, reset for each file: setting one up costs far more
// than a small file's compression.
class EntryContentsWriter::Deflater {
public:
    Deflater() {
        // Window bits 15 selects the zlib wrapper (header and Adler-32) rather than raw deflate;
        // memory level 8 is zlib's default.
        if (deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            throw UOZFile::InternalError;
        }
    }
    ~Deflater() { deflateEnd(&m_stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void Reset() {
        if (deflateReset(&m_stream) != Z_OK) throw UOZFile::InternalError;
    }
    z_stream& Stream() { return m_stream; }

private:
    z_stream m_stream{};
};

EntryContentsWriter::EntryContentsWriter(MFCEx::CFileW& container, CCrypter& crypter, bool compressed,
                                         bool overlapped)
    : m_stream(container, crypter, kBufferSize, overlapped ? kOverlappedBuffers : 1), m_compressed(compressed) {
    if (compressed) {
        // Only compressed writers need the input buffer and deflater; the plain path reads
        // straight into the stream's free space.
        m_input = SecureBuffer(kBufferSize);
        m_deflater = std::make_unique<Deflater>();
    }
}

EntryContentsWriter::~EntryContentsWriter() = default;

EntryContentsWriter::Written EntryContentsWriter::Write(MFCEx::CFileW& source, uint64_t size, uint64_t entryId,
                                                        uint64_t offset, ContentsProgress& progress) {
    // An empty file never begins the stream, so it takes no room in the data area and all three
    // lengths stay 0.
    if (size == 0) return {};
    m_stream.Begin(offset, entryId);
    m_sourceEnded = false;
    m_sourceBytes = 0;
    if (m_compressed) {
        WriteCompressed(source, size, progress);
    } else {
        WritePlain(source, size, progress);
    }
    // The length is read before Finish, whose return value becomes the stored length.
    const uint64_t streamLength = m_stream.PlainLength();
    return {m_stream.Finish(), streamLength, m_sourceBytes};
}

void EntryContentsWriter::ReadPiece(MFCEx::CFileW& source, uint8_t* buffer, size_t count) {
    size_t done = 0;
    // Reads repeat because one read may bring fewer bytes than asked. A zero read marks the source
    // ended, and later calls then skip reading and only zero-fill. Example: count 10 with 6 bytes
    // left gives 6 copied, a zero read, m_sourceBytes up by 6 and 4 zeros.
    while (done < count && !m_sourceEnded) {
        const uint32_t got = source.Read(buffer + done, static_cast<uint32_t>(count - done));
        if (got == 0) m_sourceEnded = true;
        done += got;
    }
    m_sourceBytes += done;
    if (done < count) std::memset(buffer + done, 0, count - done);
}

void EntryContentsWriter::WritePlain(MFCEx::CFileW& source, uint64_t size, ContentsProgress& progress) {
    for (uint64_t remaining = size; remaining > 0;) {
        const std::span<uint8_t> space = m_stream.FreeSpace();
        // Each piece is the smaller of what remains and the free space, so no more than size bytes
        // are ever taken.
        const size_t piece = remaining < space.size() ? static_cast<size_t>(remaining) : space.size();
        ReadPiece(source, space.data(), piece);
        m_stream.Commit(piece);
        remaining -= piece;
        progress.Advance(piece);
    }
}

void EntryContentsWriter::WriteCompressed(MFCEx::CFileW& source, uint64_t size, ContentsProgress& progress) {
    m_deflater->Reset();
    z_stream& z = m_deflater->Stream();
    uint64_t remaining = size;
    int flush = Z_NO_FLUSH;
    for (;;) {
        // Input is read only after deflate has used all of the previous piece, and never once
        // Z_FINISH is set; after that the loop only drains output. Example: 2.5 MiB gives pieces
        // of 1 MiB, 1 MiB and 0.5 MiB, with Z_FINISH set on the last.
        if (z.avail_in == 0 && flush == Z_NO_FLUSH) {
            const size_t piece = remaining < kBufferSize ? static_cast<size_t>(remaining) : kBufferSize;
            ReadPiece(source, m_input.data(), piece);
            remaining -= piece;
            progress.Advance(piece);
            z.next_in = m_input.data();
            z.avail_in = static_cast<uInt>(piece);
            if (remaining == 0) flush = Z_FINISH;
        }
        const std::span<uint8_t> space = m_stream.FreeSpace();
        z.next_out = space.data();
        z.avail_out = static_cast<uInt>(space.size());
        const int result = deflate(&z, flush);
        const size_t produced = space.size() - z.avail_out;
        // With input or output room always supplied, deflate cannot stall: anything but
        // progress or the stream's end is a failure.
        if (result == Z_STREAM_END) {
            // Output from the final call is committed before returning; Z_STREAM_END only comes
            // once flush is Z_FINISH.
            m_stream.Commit(produced);
            return;
        }
        if (result != Z_OK) throw UOZFile::InternalError;
        m_stream.Commit(produced);
    }
}

}  // namespace SLTDLibV2
