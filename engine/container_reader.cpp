/*
 * Reads a container in stages that share reader state. The constructor opens the file. Unlock
 * reads the chunk directory, picks the single entry chunk and finds the data key, and keys the
 * crypter. ReadIndex decrypts the descriptor and index into an entry list sorted by id, then links
 * each entry to its parent. ReadContents streams each file entry's decrypted (and, if compressed,
 * inflated) bytes into a sink. Each stage relies on m_key, m_entryChunk, m_crypter or m_descriptor
 * set by the one before, and one crypter serves every read, reset per entry by its initial vector.
 */
#include "engine/container_reader.h"

#include <zlib.h>

#include <algorithm>
#include <unordered_map>

#include "engine/cipher_chunk.h"
#include "engine/container_format.h"
#include "engine/dos_time.h"
#include "engine/key_wrap.h"
#include "engine/mfcex/file_exception.h"
#include "engine/ordered_worker.h"
#include "engine/oz_file_error.h"
#include "platform/path_separator.h"
#include "engine/format_error.h"

namespace SLTDLibV2 {

using namespace ContainerFormat;

namespace {

// No file system takes a longer path; a longer chain of names can only come from a
// damaged or hostile index, whose paths would otherwise cost memory out of all proportion.
constexpr size_t kMaxRelativePathLength = 32767;

// zlib's version check looks at the major number only.
constexpr char kZlibVersion[] = "1.1.3";

// Prefers the stored attribute data; otherwise builds one from the record's attributes, DOS times
// and size, where a time FromDosDateTime cannot convert becomes a default FileTime.
AttributeData AttributesOf(const EntryRecord& record) {
    if (record.attributeData) return *record.attributeData;
    AttributeData data;
    data.attributes = record.attributes;
    data.creation = FromDosDateTime(record.creation).value_or(FileTime{});
    data.lastAccess = FromDosDateTime(record.lastAccess).value_or(FileTime{});
    data.lastWrite = FromDosDateTime(record.lastWrite).value_or(FileTime{});
    data.SetSize(record.size);
    return data;
}

// Ends the inflate stream however the entry ends.
class InflateStream {
public:
    // A failed init throws before construction completes, so the destructor's inflateEnd only ever
    // runs on an initialised stream.
    InflateStream() {
        if (inflateInit_(&m_stream, kZlibVersion, static_cast<int>(sizeof m_stream)) != Z_OK) {
            throw UOZFile::InternalError;
        }
    }
    ~InflateStream() { inflateEnd(&m_stream); }
    // A copy would give two owners the same zlib state, and both would call inflateEnd on it.
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    z_stream* operator->() { return &m_stream; }
    z_stream* get() { return &m_stream; }

private:
    // Value-initialised so zalloc, zfree and opaque are null, which makes zlib use its default
    // allocator.
    z_stream m_stream{};
};

}  // namespace

// Each wrapping key is derived at most once per call, and only when a chunk of its type is met: an
// empty password derives nothing, and a container without identity chunks never computes the
// identity key. The first chunk in file order that unwraps wins.
std::optional<FoundDataKey> FindDataKey(const std::vector<Chunk>& chunks, std::u16string_view password,
                                        bool useIdentity) {
    SecureBuffer passwordKey;
    SecureBuffer machineKey;
    for (const Chunk& chunk : chunks) {
        const SecureBuffer* wrappingKey = nullptr;
        if (chunk.type == ChunkType::kCipher && !password.empty()) {
            if (passwordKey.empty()) passwordKey = PasswordKey(password);
            wrappingKey = &passwordKey;
        } else if (chunk.type == ChunkType::kIdentityCipher && useIdentity) {
            if (machineKey.empty()) {
                IdentityKey key = ComputeIdentityKey();
                machineKey = SecureBuffer(key.data(), key.size());
                // The identity key now lives in the SecureBuffer; the stack copy is wiped so it
                // does not outlive this branch.
                SecureWipe(key.data(), key.size());
            }
            wrappingKey = &machineKey;
        } else {
            continue;
        }
        const CipherChunk parsed = ParseCipherChunkPayload(chunk.payload);
        if (!IsUsableCombination(parsed)) continue;
        std::optional<SecureBuffer> key =
            UnwrapDataKey(parsed.wrappedKey, parsed.keyLength, {wrappingKey->data(), wrappingKey->size()});
        // Keeps only the cipher parameters of the parsed chunk; SetUpDataCrypter later refuses a
        // key whose size differs from parameters.keyLength.
        if (key) return FoundDataKey{static_cast<const CipherParameters&>(parsed), std::move(*key)};
    }
    return std::nullopt;
}

// m_source is built from m_file before the file is opened, which works because m_file is declared
// first. A failed open throws the filled file exception, carrying the OS error.
CContainerReader::CContainerReader(const std::u16string& path) : m_source(m_file) {
    MFCEx::CFileExceptionW error;
    if (!m_file.Open(path, MFCEx::CFileW::modeRead | MFCEx::CFileW::shareDenyWrite, &error)) throw error;
    m_length = m_file.GetLength();
}

CContainerReader::~CContainerReader() = default;

HeaderKind CContainerReader::Header() {
    uint8_t header[kHeaderSize];
    // ReadAt returns the count actually read, so a file shorter than the header hands
    // ClassifyHeader a short count instead of failing here.
    return ClassifyHeader(header, m_source.ReadAt(0, header, sizeof header));
}

void CContainerReader::Unlock(std::u16string_view password, bool useIdentity) {
    // m_entryChunk points into m_chunks, whose old storage this assignment releases, so it must be
    // reset before the search.
    m_chunks = ReadChunkDirectory(m_source, m_length);
    m_entryChunk = nullptr;
    for (const Chunk& chunk : m_chunks) {
        if (chunk.type != ChunkType::kEntry && chunk.type != ChunkType::kCompressedEntry) continue;
        // A writer emits exactly one; with two, which one describes the data is anyone's guess.
        if (m_entryChunk != nullptr) ThrowFormatError(FormatReason::kEntryChunkTwice);
        m_entryChunk = &chunk;
        m_compressed = chunk.type == ChunkType::kCompressedEntry;
    }
    m_key = FindDataKey(m_chunks, password, useIdentity);
    // The entry-chunk check comes first, so a container lacking both reports kNoEntryChunk.
    if (m_entryChunk == nullptr) ThrowFormatError(FormatReason::kNoEntryChunk);
    if (!m_key) ThrowFormatError(FormatReason::kNoUsableKey);
    SetUpDataCrypter(m_crypter, m_key->cipher, {m_key->key.data(), m_key->key.size()});
}

void CContainerReader::ReadIndex() {
    if (!m_key) throw UOZFile::InternalError;
    m_descriptor = DecryptEntryDescriptor(m_entryChunk->payload, m_key->cipher, {m_key->key.data(), m_key->key.size()});
    // The index occupies whole blocks: indexLength 100 with 16-byte blocks takes 112. The bounds
    // are tested by subtraction, after dataAreaOffset ≤ m_length, so nothing wraps.
    const uint64_t storedIndex = RoundUpToBlock(m_descriptor.indexLength, m_key->cipher.blockLength);
    if (m_descriptor.dataAreaOffset > m_length || m_descriptor.dataAreaLength > m_length - m_descriptor.dataAreaOffset ||
        storedIndex > m_descriptor.dataAreaLength) {
        ThrowFormatError(FormatReason::kDataArea);
    }

    // The index is at most as long as the container, which has been read this far.
    SecureBuffer index(static_cast<size_t>(storedIndex));
    SetEntryIv(m_crypter, 0);  // an all-zero initial vector
    // The read restarts the chain at that vector. ParseIndex below gets only indexLength bytes,
    // leaving out the block padding.
    if (!index.empty()) ReadAndDecryptInto(index.data(), m_descriptor.dataAreaOffset, index.size(), true);
    std::vector<EntryRecord> records = ParseIndex(index.data(), static_cast<size_t>(m_descriptor.indexLength));
    // Id order is what lets ValidateEntries demand that every parent appears earlier in the list.
    std::sort(records.begin(), records.end(), [](const EntryRecord& a, const EntryRecord& b) { return a.id < b.id; });

    m_entries.clear();
    m_entries.reserve(records.size());
    for (EntryRecord& record : records) {
        ContainerEntry entry;
        entry.attributes = AttributesOf(record);
        entry.isFolder = entry.attributes.IsDirectory();
        // The record is moved only after AttributesOf has read it.
        entry.record = std::move(record);
        m_entries.push_back(std::move(entry));
    }
    ValidateEntries();
}

// Works in one pass. pathLength[i] is the entry's full path length: parent path "a/bc" (4) with
// name "d" (1) gives 4 + 1 + 1 = 6, matching "a/bc/d". With duplicate ids, emplace keeps the first
// position, so children link to that one.
void CContainerReader::ValidateEntries() {
    std::unordered_map<uint64_t, size_t> earlier;  // id -> position, for entries already checked
    std::vector<size_t> pathLength(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        ContainerEntry& entry = m_entries[i];
        pathLength[i] = entry.record.name.size();
        if (entry.record.parentId != 0) {
            // The list is in id order and restored in that order, so a parent must come
            // earlier: that also leaves no room for a chain that loops.
            const auto parent = earlier.find(entry.record.parentId);
            // An id not yet seen is refused, and that includes the entry's own id, because it is
            // added to earlier only after this check.
            if (parent == earlier.end() || !m_entries[parent->second].isFolder) ThrowFormatError(FormatReason::kParent);
            entry.parentIndex = parent->second;
            pathLength[i] += pathLength[parent->second] + 1;
        }
        if (pathLength[i] > kMaxRelativePathLength) ThrowFormatError(FormatReason::kPathTooLong);
        earlier.emplace(entry.record.id, i);
    }
}

uint64_t CContainerReader::TotalBytes() const {
    uint64_t total = 0;
    for (const ContainerEntry& entry : m_entries) {
        // Tested by subtraction so the sum saturates at UINT64_MAX instead of wrapping.
        total = entry.record.size > UINT64_MAX - total ? UINT64_MAX : total + entry.record.size;
    }
    return total;
}

std::u16string CContainerReader::RelativePath(size_t index) const {
    std::vector<const std::u16string*> names;
    // Collects names leaf first by following parentIndex; the walk ends because every link points
    // to an earlier position. at() throws out_of_range for a bad starting index.
    for (std::optional<size_t> at = index; at; at = m_entries.at(*at).parentIndex) names.push_back(&m_entries[*at].record.name);
    std::u16string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty()) path += Platform::kPathSeparator;
        path += **name;
    }
    return path;
}

uint64_t CContainerReader::StoredBytes(const ContainerEntry& entry) const {
    if (entry.isFolder) return 0;
    // A compressed entry takes its stream length (0 when absent), a plain one its size, both
    // rounded up to whole blocks: size 20 with 8-byte Blowfish blocks takes 24.
    const uint64_t length = m_compressed ? entry.record.storedLength.value_or(0) : entry.record.size;
    return RoundUpToBlock(length, m_key->cipher.blockLength);
}

void CContainerReader::CheckStoredRange(const ContainerEntry& entry) const {
    if (!m_key) throw UOZFile::InternalError;
    const uint64_t stored = StoredBytes(entry);
    if (stored == 0) {
        // Contents without a stream could only come out short.
        if (m_compressed && !entry.isFolder && entry.record.size != 0) ThrowFormatError(FormatReason::kMissingStream);
        return;
    }
    // Both bounds were checked against the container's length when the index was read.
    const uint64_t contentsStart =
        m_descriptor.dataAreaOffset + RoundUpToBlock(m_descriptor.indexLength, m_key->cipher.blockLength);
    const uint64_t dataAreaEnd = m_descriptor.dataAreaOffset + m_descriptor.dataAreaLength;
    const uint64_t offset = entry.record.dataOffset;
    // offset ≤ dataAreaEnd is tested before dataAreaEnd − offset, so the subtraction cannot wrap.
    if (offset < contentsStart || offset > dataAreaEnd || stored > dataAreaEnd - offset) ThrowFormatError(FormatReason::kContentsBounds);
}

const uint8_t* CContainerReader::ReadAndDecrypt(uint64_t offset, size_t count, bool restart) {
    // Allocates the single buffer once and reuses it for every piece of every entry.
    if (count > kContentBufferSize) throw UOZFile::InternalError;
    if (m_cipherBuffer.empty()) m_cipherBuffer = SecureBuffer(kContentBufferSize);
    ReadAndDecryptInto(m_cipherBuffer.data(), offset, count, restart);
    return m_cipherBuffer.data();
}

void CContainerReader::ReadAndDecryptInto(uint8_t* buffer, uint64_t offset, size_t count, bool restart) {
    // A short read means the container ends early. Decryption is in place, with restart passed to
    // the crypter as 1 or 0.
    if (m_source.ReadAt(offset, buffer, count) != count) ThrowFormatError(FormatReason::kContentsTruncated);
    m_crypter.Decrypt(buffer, buffer, count, restart ? 1 : 0);
}

void CContainerReader::ReadContents(const ContainerEntry& entry, ContentSink& sink) {
    if (entry.isFolder) return;
    CheckStoredRange(entry);
    // Each entry's chain starts from its own id, independent of the entries read before it.
    SetEntryIv(m_crypter, entry.record.id);
    if (m_compressed) {
        ReadCompressedContents(entry, sink);
    } else {
        ReadPlainContents(entry, sink);
    }
}

void CContainerReader::ReadPlainContents(const ContainerEntry& entry, ContentSink& sink) {
    // Stored sizes of at least 1 MiB (4 × 256 KiB) take the read-ahead path.
    if (StoredBytes(entry) >= kReadAheadThreshold) {
        ReadPlainContentsAhead(entry, sink);
        return;
    }
    const uint64_t size = entry.record.size;
    uint64_t remaining = StoredBytes(entry);
    uint64_t offset = entry.record.dataOffset;
    uint64_t written = 0;
    while (remaining != 0) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(remaining, kContentBufferSize));
        // Only the first piece restarts the chain; later pieces continue it.
        const uint8_t* plain = ReadAndDecrypt(offset, piece, offset == entry.record.dataOffset);
        // Drops the block padding: size 20 stored as 24 writes 20 bytes. written never exceeds
        // size, so the subtraction cannot wrap.
        const size_t useful = static_cast<size_t>(std::min<uint64_t>(piece, size - written));
        if (useful != 0) sink.Write(plain, useful);
        written += useful;
        offset += piece;
        remaining -= piece;
    }
}

void CContainerReader::ReadPlainContentsAhead(const ContainerEntry& entry, ContentSink& sink) {
    struct Piece {
        uint64_t offset = 0;
        size_t count = 0;
    };
    if (m_aheadBuffers.empty()) {
        // The four buffers are allocated once and kept for later entries.
        for (size_t i = 0; i < kReadAheadBuffers; ++i) m_aheadBuffers.emplace_back(kContentBufferSize);
    }
    Piece pieces[kReadAheadBuffers];
    const uint64_t start = entry.record.dataOffset;
    // A slot's Piece is filled before Submit and rewritten only after Collect returns that slot,
    // so the job never reads a slot being refilled. Only the piece at start restarts the chain.
    OrderedWorker worker(kReadAheadBuffers, [&](size_t slot) {
        ReadAndDecryptInto(m_aheadBuffers[slot].data(), pieces[slot].offset, pieces[slot].count,
                           pieces[slot].offset == start);
    });
    uint64_t remaining = StoredBytes(entry);
    uint64_t offset = start;
    const auto readNext = [&](size_t slot) {
        pieces[slot] = {offset, static_cast<size_t>(std::min<uint64_t>(remaining, kContentBufferSize))};
        offset += pieces[slot].count;
        remaining -= pieces[slot].count;
        worker.Submit(slot);
    };
    // Primes up to four slots; since this path needs at least four full pieces, all four fill.
    for (size_t slot = 0; slot < kReadAheadBuffers && remaining != 0; ++slot) readNext(slot);

    const uint64_t size = entry.record.size;
    uint64_t written = 0;
    while (worker.Pending() != 0) {
        const size_t slot = worker.Collect();
        const size_t useful = static_cast<size_t>(std::min<uint64_t>(pieces[slot].count, size - written));
        if (useful != 0) sink.Write(m_aheadBuffers[slot].data(), useful);
        written += useful;
        // Refills the slot just drained, keeping up to four pieces in flight until the stored
        // bytes run out.
        if (remaining != 0) readNext(slot);
    }
}

// Decrypts the stored blocks piece by piece, feeds inflate only the first storedLength bytes, and
// writes the output in buffer-sized chunks, refusing any excess and requiring exactly size bytes
// at the end.
void CContainerReader::ReadCompressedContents(const ContainerEntry& entry, ContentSink& sink) {
    const uint64_t size = entry.record.size;
    const uint64_t streamLength = entry.record.storedLength.value_or(0);
    if (streamLength == 0) return;  // an empty file (CheckStoredRange refused any other)
    if (m_inflateBuffer.empty()) m_inflateBuffer = SecureBuffer(kContentBufferSize);

    // A fresh stream for each entry; its destructor ends it on every path, thrown or not.
    InflateStream stream;
    uint64_t remaining = StoredBytes(entry);
    uint64_t offset = entry.record.dataOffset;
    uint64_t streamLeft = streamLength;  // stream bytes not yet given to inflate
    uint64_t produced = 0;
    bool ended = false;
    // Stops at the stream's end even if padded stored bytes remain unread.
    while (!ended && remaining != 0) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(remaining, kContentBufferSize));
        const uint8_t* plain = ReadAndDecrypt(offset, piece, offset == entry.record.dataOffset);
        offset += piece;
        remaining -= piece;
        // Only the stream goes to inflate, not the zero padding after it.
        const size_t input = static_cast<size_t>(std::min<uint64_t>(piece, streamLeft));
        streamLeft -= input;
        // zlib's next_in is not const; inflate only reads from it.
        stream->next_in = const_cast<Bytef*>(plain);
        stream->avail_in = static_cast<uInt>(input);
        // Each pass gives inflate a full, empty output buffer and repeats until the input is used
        // up or the stream ends.
        for (;;) {
            stream->next_out = m_inflateBuffer.data();
            stream->avail_out = static_cast<uInt>(m_inflateBuffer.size());
            const int status = inflate(stream.get(), Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress could be made; it is judged below.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) ThrowFormatError(FormatReason::kInflate);
            const size_t out = m_inflateBuffer.size() - stream->avail_out;
            // A stream that would outgrow the recorded size is refused before any of the
            // excess reaches the sink.
            if (out > size - produced) ThrowFormatError(FormatReason::kInflate);
            if (out != 0) sink.Write(m_inflateBuffer.data(), out);
            produced += out;
            if (status == Z_STREAM_END) {
                ended = true;
                break;
            }
            // Inflate wants more input once it has consumed all of it without filling the output.
            if (stream->avail_in == 0 && stream->avail_out != 0) break;
            // Input remains and no progress was made, so another pass would repeat the same call
            // forever.
            if (status == Z_BUF_ERROR) ThrowFormatError(FormatReason::kInflate);
        }
    }
    // Either the input ran out before the stream's end, or the stream ended short of the recorded
    // size.
    if (!ended || produced != size) ThrowFormatError(FormatReason::kInflate);
}

}  // namespace SLTDLibV2
