#pragma once
// Reading a current container for restoring, listing or testing it: the chunk directory,
// the data key, the entry descriptor and index, and each entry's contents. Everything read
// from the container is untrusted: names, parent links and stored ranges are checked here,
// before any caller acts on them, so that every user of the reader gets the same checks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/crypter.h"
#include "cipher/secure_buffer.h"
#include "platform/attribute_data.h"
#include "engine/chunk_directory.h"
#include "engine/container_header.h"
#include "engine/data_cipher.h"
#include "engine/entry_descriptor.h"
#include "engine/entry_record.h"
#include "engine/file_byte_source.h"
#include "engine/identity_key.h"
#include "engine/mfcex/file.h"

namespace SLTDLibV2 {

// The data key and the cipher parameters of the chunk that yielded it.
struct FoundDataKey {
    CipherParameters cipher;
    SecureBuffer key;
};

// Searches the chunks in file order: cipher chunks with the password key while no key has
// been found and the password is not empty, identity cipher chunks with this machine's
// identity key while no key has been found and useIdentity is on. Chunks with parameters
// this engine cannot use and chunks whose unwrap fails are passed over; a cipher chunk
// whose payload is malformed is the format error. Nothing when no chunk yields a key.
std::optional<FoundDataKey> FindDataKey(const std::vector<Chunk>& chunks, std::u16string_view password,
                                        bool useIdentity);

// One entry of the index with what the reader derived from it.
struct ContainerEntry {
    EntryRecord record;
    bool isFolder = false;
    // The stored attribute data, or one made from the name sub-record's masked attributes,
    // MS-DOS times (a pair that does not convert gives time 0) and size.
    AttributeData attributes;
    // Position in the entry list of the containing folder; none for a top-level entry.
    std::optional<size_t> parentIndex;
};

// Receives an entry's plain contents, piece by piece.
class ContentSink {
public:
    virtual ~ContentSink() = default;
    virtual void Write(const uint8_t* data, size_t size) = 0;
};

class CContainerReader {
public:
    // Opens the container for reading (others may read but not write). The header is not
    // judged here: callers that need to, ask Header().
    explicit CContainerReader(const std::u16string& path);
    ~CContainerReader();
    CContainerReader(const CContainerReader&) = delete;
    CContainerReader& operator=(const CContainerReader&) = delete;

    // What the container's first bytes say it is.
    HeaderKind Header();

    // Reads the chunk directory, then finds the data key (FindDataKey) and the single entry
    // chunk; the format error when either is missing or when there is more than one entry
    // chunk.
    void Unlock(std::u16string_view password, bool useIdentity);

    // Decrypts the entry descriptor and reads the index into the entry list, in id order.
    // The format error unless the data area and the index lie inside the container, the
    // records fill the index exactly, every name is a single acceptable path component, and
    // every parent is a folder listed before its contents (so parent chains cannot loop).
    void ReadIndex();

    bool IsCompressed() const { return m_compressed; }
    const std::vector<ContainerEntry>& Entries() const { return m_entries; }
    // The sizes of all entries added up (saturating).
    uint64_t TotalBytes() const;
    // The stored names from the top-level entry down to the entry, joined with the platform
    // separator.
    std::u16string RelativePath(size_t index) const;

    // The format error unless the entry's stored bytes lie inside the data area (after the
    // index) and so inside the container, and unless a compressed file with contents has a
    // stream.
    void CheckStoredRange(const ContainerEntry& entry) const;
    // Decrypts (and for compressed containers inflates) a file entry's contents into the
    // sink. The format error when the stored bytes leave the data area, when the container
    // ends early, when the inflate stream is damaged, or when the contents would come out
    // longer or shorter than the entry's size: the sink never gets more than the size.
    void ReadContents(const ContainerEntry& entry, ContentSink& sink);

    // Bytes of contents decrypted per read: a whole number of blocks for every block length.
    // Measured on plain and compressed containers, 256 KiB restores about twice as fast as
    // 16 KiB; larger buffers gained nothing measurable.
    static constexpr size_t kContentBufferSize = 256 * 1024;
    // Uncompressed contents of at least this many stored bytes are read and decrypted ahead
    // on a helper thread, into this many buffers taken in turn, while the sink takes the
    // pieces before; the sink sees the same pieces in the same order. Smaller ones are not
    // worth a thread.
    static constexpr uint64_t kReadAheadThreshold = 4 * kContentBufferSize;
    static constexpr size_t kReadAheadBuffers = 4;

private:
    // Bytes of the data area the entry takes: its size (or zlib stream length) rounded up.
    uint64_t StoredBytes(const ContainerEntry& entry) const;
    // Reads count bytes (whole blocks) at offset into the cipher buffer and decrypts them,
    // restarting the chain at the crypter's initial vector when restart is set. The format
    // error when the container ends before them.
    const uint8_t* ReadAndDecrypt(uint64_t offset, size_t count, bool restart);
    void ReadAndDecryptInto(uint8_t* buffer, uint64_t offset, size_t count, bool restart);
    void ReadPlainContents(const ContainerEntry& entry, ContentSink& sink);
    void ReadPlainContentsAhead(const ContainerEntry& entry, ContentSink& sink);
    void ReadCompressedContents(const ContainerEntry& entry, ContentSink& sink);
    void ValidateEntries();

    MFCEx::CFileW m_file;
    FileByteSource m_source;
    uint64_t m_length = 0;
    std::vector<Chunk> m_chunks;

    std::optional<FoundDataKey> m_key;
    const Chunk* m_entryChunk = nullptr;
    bool m_compressed = false;
    CCrypter m_crypter;

    EntryDescriptor m_descriptor;
    std::vector<ContainerEntry> m_entries;
    // Decrypted contents pass through these; they are wiped when released.
    SecureBuffer m_cipherBuffer;
    SecureBuffer m_inflateBuffer;
    std::vector<SecureBuffer> m_aheadBuffers;
};

}  // namespace SLTDLibV2
