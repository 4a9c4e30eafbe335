#pragma once
// CBC streams written into a container: plaintext goes into fixed buffers, each encrypted
// in place in one call (the cipher's bulk path) and written at its position when full; a
// stream's end is padded with zeros to the block length. Streams that follow one another
// in the file share a buffer, so many small files cost one write, not one each: call
// WritePending when done. Callers may produce straight into the buffer (FreeSpace, then
// Commit) to save a copy.
//
// With one buffer everything happens on the caller's thread. With more, a helper thread
// encrypts the full buffers in order (the CBC chain is serial and the slowest step) while
// the caller fills the next ones and writes the encrypted ones, in order, at their
// positions: the bytes written are the same either way. The crypter is the writer's from
// the first Begin until WritePending returns; each stream names its initial vector.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "cipher/crypter.h"
#include "cipher/secure_buffer.h"
#include "engine/mfcex/file.h"
#include "engine/ordered_worker.h"

namespace SLTDLibV2 {

class EncryptedStreamWriter {
public:
    // bufferSize must be a non-zero multiple of the crypter's block length; buffers > 1
    // brings in the helper thread.
    EncryptedStreamWriter(MFCEx::CFileW& file, CCrypter& crypter, size_t bufferSize, size_t buffers = 1);
    // Stops the helper (what was not written is dropped) and wipes the buffers.
    ~EncryptedStreamWriter();
    EncryptedStreamWriter(const EncryptedStreamWriter&) = delete;
    EncryptedStreamWriter& operator=(const EncryptedStreamWriter&) = delete;

    // Starts a stream at offset whose initial vector is ivId as 8 little-endian bytes,
    // zero-extended to the block length (so 0 gives the all-zero vector). Bytes of earlier
    // streams still buffered are sent on first unless this one follows them.
    void Begin(uint64_t offset, uint64_t ivId);

    // The unused rest of the current buffer (never empty), and how much of it was filled.
    std::span<uint8_t> FreeSpace();
    void Commit(size_t count);
    void Append(const void* data, size_t count);

    // Pads the stream's rest, which waits in the buffer for the next write; returns the
    // bytes the stream takes in the file (its plaintext length rounded up to the block
    // length).
    uint64_t Finish();
    // Encrypts and writes every finished stream still buffered, and waits until all is
    // written; failures of the helper surface here or at the Commit that meets them.
    void WritePending();
    // The plaintext bytes given since Begin, before padding.
    uint64_t PlainLength() const { return m_plainLength; }

private:
    // One stream's bytes within a buffer, with where its chain starts.
    struct Run {
        size_t begin = 0;
        size_t end = 0;
        uint64_t ivId = 0;
        bool restart = false;  // the stream starts here: set its initial vector first
    };
    struct Slot {
        SecureBuffer bytes;
        uint64_t fileOffset = 0;  // where the buffer's first byte goes in the file
        size_t filled = 0;        // bytes in use
        std::vector<Run> runs;
    };

    Slot& Current() { return m_slots[m_current]; }
    // Records the open stream's bytes so far in the current buffer as a run.
    void CloseRun();
    // Hands the current buffer on to be encrypted and written; takes an empty one.
    void Submit();
    void Encrypt(Slot& slot);
    void WriteOut(Slot& slot);

    MFCEx::CFileW& m_file;
    CCrypter& m_crypter;
    size_t m_blockLength;
    size_t m_bufferSize;
    std::vector<Slot> m_slots;
    size_t m_current = 0;
    std::vector<size_t> m_free;  // buffers neither current nor with the helper

    bool m_open = false;        // a stream has begun and not finished
    size_t m_runBegin = 0;      // where the open stream's bytes start in the current buffer
    bool m_runRestart = false;  // ... and whether its chain starts there
    uint64_t m_ivId = 0;
    uint64_t m_start = 0;       // where the current stream starts in the file
    uint64_t m_plainLength = 0;

    std::unique_ptr<OrderedWorker> m_worker;  // last: stopped before the buffers go
};

}  // namespace SLTDLibV2
