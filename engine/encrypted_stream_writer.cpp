/*
 * Implements the buffered CBC stream writer. Callers fill the current slot through Begin, then
 * FreeSpace and Commit or Append, then Finish; each stream's bytes within a slot are recorded as a
 * run carrying its initial vector. Submit hands the current slot on to be encrypted and written.
 * Without a worker this happens on the calling thread; with one, slots go to the OrderedWorker by
 * index and come back in order, are written, and return to m_free. Slot 0 starts as the current
 * slot and all others start free.
 */
#include "engine/encrypted_stream_writer.h"

#include <cstring>

#include "cipher/secure_buffer.h"
#include "engine/data_cipher.h"
#include "engine/oz_file_error.h"

namespace SLTDLibV2 {

EncryptedStreamWriter::EncryptedStreamWriter(MFCEx::CFileW& file, CCrypter& crypter, size_t bufferSize,
                                             size_t buffers)
    : m_file(file),
      m_crypter(crypter),
      m_blockLength(static_cast<size_t>(crypter.BlockLength())),
      m_bufferSize(bufferSize),
      m_slots(buffers) {
    // Every run starts at a buffer start or after a padded stream, and ends at a padded end or a
    // full buffer, so with whole-block buffers each run covers whole blocks.
    if (m_blockLength == 0 || bufferSize == 0 || bufferSize % m_blockLength != 0 || buffers == 0) {
        throw UOZFile::InternalError;
    }
    for (size_t i = 0; i < buffers; ++i) {
        m_slots[i].bytes = SecureBuffer(bufferSize);
        if (i != 0) m_free.push_back(i);
    }
    // The worker exists only for more than one buffer; its task encrypts a slot in place.
    if (buffers > 1) m_worker = std::make_unique<OrderedWorker>(buffers, [this](size_t slot) { Encrypt(m_slots[slot]); });
}

// Plaintext of user files passes through the buffers; they wipe themselves once the worker
// has stopped using them.
EncryptedStreamWriter::~EncryptedStreamWriter() { m_worker.reset(); }

void EncryptedStreamWriter::Begin(uint64_t offset, uint64_t ivId) {
    if (m_open) throw UOZFile::InternalError;
    // A stream that starts exactly where the buffered bytes end shares the buffer. Otherwise those
    // bytes go first and the buffer moves to the new offset; e.g. a buffer at 4096 holding 64
    // bytes keeps filling for Begin(4160) but is submitted first for Begin(8192).
    if (offset != Current().fileOffset + Current().filled) {
        if (Current().filled != 0) Submit();
        Current().fileOffset = offset;
    }
    m_open = true;
    m_runBegin = Current().filled;
    // Only the stream's first run sets the initial vector; CloseRun clears the flag, so runs in
    // later buffers continue the chain.
    m_runRestart = true;
    m_ivId = ivId;
    m_start = offset;
    m_plainLength = 0;
}

std::span<uint8_t> EncryptedStreamWriter::FreeSpace() {
    Slot& slot = Current();
    return {slot.bytes.data() + slot.filled, m_bufferSize - slot.filled};
}

void EncryptedStreamWriter::Commit(size_t count) {
    Slot& slot = Current();
    if (!m_open || count > m_bufferSize - slot.filled) throw UOZFile::InternalError;
    slot.filled += count;
    m_plainLength += count;
    // A full buffer goes at once, which keeps FreeSpace non-empty for the next call.
    if (slot.filled == m_bufferSize) Submit();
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
    if (!m_open) throw UOZFile::InternalError;
    Slot& slot = Current();
    // Example: block length 16 and 37 bytes filled give rest 5, so 11 zero bytes are added and
    // filled becomes 48.
    const size_t rest = slot.filled % m_blockLength;
    if (rest != 0) {
        std::memset(slot.bytes.data() + slot.filled, 0, m_blockLength - rest);
        slot.filled += m_blockLength - rest;
    }
    const uint64_t end = slot.fileOffset + slot.filled;
    // A buffer the padding filled goes on at once, so that FreeSpace is never empty.
    if (slot.filled == m_bufferSize) {
        Submit();
    } else {
        // Not full: the stream is recorded as a run and stays buffered, where a following stream
        // can join it.
        CloseRun();
    }
    m_open = false;
    // The stream's length in the file, which may span several buffers.
    return end - m_start;
}

void EncryptedStreamWriter::WritePending() {
    // Only whole streams or full buffers are written, so no plaintext is left behind.
    if (m_open && Current().filled != m_runBegin) throw UOZFile::InternalError;
    if (Current().filled != 0) Submit();
    while (m_worker && m_worker->Pending() != 0) {
        const size_t done = m_worker->Collect();
        WriteOut(m_slots[done]);
        m_free.push_back(done);
    }
}

void EncryptedStreamWriter::CloseRun() {
    Slot& slot = Current();
    // An empty run is not recorded and restart stays set, so the stream's first bytes still set
    // the initial vector.
    if (m_open && slot.filled != m_runBegin) {
        slot.runs.push_back(Run{m_runBegin, slot.filled, m_ivId, m_runRestart});
        m_runRestart = false;
    }
    m_runBegin = slot.filled;
}

void EncryptedStreamWriter::Submit() {
    CloseRun();
    Slot& full = Current();
    const uint64_t next = full.fileOffset + full.filled;
    if (!m_worker) {
        Encrypt(full);
        WriteOut(full);
    } else {
        m_worker->Submit(m_current);
        // Encrypted buffers are written as soon as they are seen, so the writes keep pace
        // with the helper; with none free, wait for the oldest.
        while (m_worker->OldestDone() || m_free.empty()) {
            const size_t done = m_worker->Collect();
            WriteOut(m_slots[done]);
            m_free.push_back(done);
        }
        m_current = m_free.back();
        m_free.pop_back();
    }
    Slot& empty = Current();
    empty.fileOffset = next;
    empty.filled = 0;
    empty.runs.clear();
    m_runBegin = 0;
}

void EncryptedStreamWriter::Encrypt(Slot& slot) {
    for (const Run& run : slot.runs) {
        // A run that continues a stream from an earlier buffer uses the chain left by that
        // buffer's encryption, which is why buffers are encrypted in submission order.
        if (run.restart) SetEntryIv(m_crypter, run.ivId);
        m_crypter.Encrypt(slot.bytes.data() + run.begin, slot.bytes.data() + run.begin, run.end - run.begin, 0);
    }
}

void EncryptedStreamWriter::WriteOut(Slot& slot) {
    if (slot.filled != 0) m_file.WriteAt(slot.fileOffset, slot.bytes.data(), slot.filled);
}

}  // namespace SLTDLibV2
