/*
 * Converts between containers and a plain form of their descriptor, index and contents area, for
 * both the current and the legacy format. Decode reads fuzz bytes into a PlainContainer, and
 * Encode writes the same layout for seeds. Assemble builds a header, a chunk directory whose
 * cipher chunk wraps a fixed data key under the password key, and an entry chunk holding the
 * encrypted descriptor. It then appends the data area: the index encrypted as one chain with
 * initial vector 0, and each record's stored region encrypted as its own chain keyed by the record
 * id. Disassemble reverses those steps on a real container and shifts record offsets to where
 * Assemble places the data area, so reassembly reads like the original.
 */
#include "fuzz/plain_container.h"

#include <algorithm>

#include "cipher/crypter.h"
#include "engine/byte_reader.h"
#include "engine/byte_writer.h"
#include "engine/chunk_directory.h"
#include "engine/cipher_chunk.h"
#include "engine/container_format.h"
#include "engine/container_header.h"
#include "engine/data_cipher.h"
#include "engine/container_reader.h"
#include "engine/entry_record.h"
#include "engine/key_wrap.h"
#include "legacy/legacy_container.h"
#include "legacy/legacy_entry_record.h"
#include "legacy/legacy_format.h"

namespace Fuzz {

using namespace SLTDLibV2;
using namespace SLTDLibV2::ContainerFormat;

namespace {

// Bits of the flags byte, which is the second byte of a plain current input and the first byte of
// a plain legacy one.
constexpr uint8_t kCompressedFlag = 1;
constexpr uint8_t kDescriptorFlag = 2;

// The legacy format's only cipher.
const CipherParameters kLegacyCipher{16, 16, 2, 2};

// A fixed key, so every assembly of the same plain form gives the same bytes; byte i is 0x5C xor
// the low byte of i*13, e.g. i=1 gives 0x5C^0x0D = 0x51.
Bytes DataKey(size_t length) {
    Bytes key(length);
    for (size_t i = 0; i < length; ++i) key[i] = static_cast<uint8_t>(0x5C ^ (i * 13));
    return key;
}

// Reads the fuzz input front to back; bytes past its end read as zero.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // Little-endian over width bytes, e.g. 01 02 followed by the end of input, read with width 4,
    // gives 0x0201; the position still moves by width, so later reads past the end see nothing.
    uint64_t Read(int width) {
        uint64_t value = 0;
        for (int i = 0; i < width; ++i, ++m_position) {
            if (m_position < m_size) value |= static_cast<uint64_t>(m_data[m_position]) << (8 * i);
        }
        return value;
    }
    // Returns at most count bytes, fewer when the input runs out; start is clamped because Read
    // can move m_position past m_size, which keeps m_size - start from wrapping.
    Bytes Take(uint64_t count) {
        const size_t start = std::min(m_position, m_size);
        const size_t n = static_cast<size_t>(std::min<uint64_t>(count, m_size - start));
        m_position = start + n;
        return Bytes(m_data + start, m_data + start + n);
    }
    // m_size is never smaller than what remains, so this takes everything left.
    Bytes Rest() { return Take(m_size); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// Little-endian, the inverse of InputReader::Read for the same width.
void Put(Bytes& out, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Layout shared by both formats after their leading bytes: 24 bytes of descriptor only when one is
// set, the 4-byte index length, the index, then the contents with no length, running to the end of
// the input.
Bytes EncodeBody(const PlainContainer& plain) {
    Bytes out;
    if (plain.descriptor) {
        Put(out, plain.descriptor->dataAreaOffset, 8);
        Put(out, plain.descriptor->dataAreaLength, 8);
        Put(out, plain.descriptor->indexLength, 8);
    }
    Put(out, plain.index.size(), 4);
    out.insert(out.end(), plain.index.begin(), plain.index.end());
    out.insert(out.end(), plain.contents.begin(), plain.contents.end());
    return out;
}

// The mirror of EncodeBody; an index length beyond the input yields a shorter index and empty
// contents, and every input decodes to some plain form.
void DecodeBody(InputReader& in, uint8_t flags, PlainContainer& plain) {
    if (flags & kDescriptorFlag) {
        EntryDescriptor d;
        d.dataAreaOffset = in.Read(8);
        d.dataAreaLength = in.Read(8);
        d.indexLength = in.Read(8);
        plain.descriptor = d;
    }
    plain.index = in.Take(in.Read(4));
    plain.contents = in.Rest();
}

// Zero-fills up to the next multiple of block, e.g. 20 bytes with block 16 become 32.
Bytes Padded(Bytes bytes, uint32_t block) {
    bytes.resize(RoundUpToBlock(bytes.size(), block), 0);
    return bytes;
}

// One stored region of the contents area: where it starts in the area and how long it is,
// or nothing when it does not lie whole in the area on a block boundary.
std::optional<std::pair<size_t, size_t>> Region(uint64_t containerStart, uint64_t offset, uint64_t stored,
                                                uint32_t block, size_t areaSize) {
    // Example: containerStart 1000, offset 1032, stored 20, block 16, areaSize 64 gives at 32, and
    // 20 fits in the 32 bytes left, so the result is (32, 32). Checking at against areaSize first
    // keeps areaSize - at from wrapping.
    if (stored == 0 || offset < containerStart) return std::nullopt;
    const uint64_t at = offset - containerStart;
    if (at % block != 0 || at > areaSize || stored > areaSize - at) return std::nullopt;
    return std::make_pair(static_cast<size_t>(at), static_cast<size_t>(RoundUpToBlock(stored, block)));
}

// The stored length of a record as the current reader takes it; 0 for folders.
uint64_t StoredLength(const EntryRecord& record, bool compressed) {
    // Attributes come from the attribute data when the record has it, else from the record itself;
    // with bit 0x10 set the record has no stored bytes. A compressed record without a stored
    // length also counts as 0.
    const uint32_t attributes = record.attributeData ? record.attributeData->attributes : record.attributes;
    if (attributes & 0x10) return 0;
    return compressed ? record.storedLength.value_or(0) : record.size;
}

// The cipher and key are set before the initial vector, so each chain starts from the vector
// given.
void CurrentChain(const CipherParameters& cipher, CCrypter& crypter, const Bytes& key, uint64_t iv) {
    SetUpDataCrypter(crypter, cipher, key);
    SetEntryIv(crypter, iv);
}

// The legacy setup with the fixed legacy cipher, followed by the current initial vector setup.
void LegacyChain(CCrypter& crypter, const Bytes& key, uint64_t iv) {
    SLTDLibV1::SetUpLegacyCrypter(crypter, kLegacyCipher.algorithmId, kLegacyCipher.modeId, key);
    SLTDLibV2::SetEntryIv(crypter, iv);
}

// A new crypter per call, so no chaining state passes from one region to the next; zero-length
// regions return before one is built. in and out may be the same buffer, as the index calls use.
template <typename SetUp>
void Crypt(SetUp setUp, const Bytes& key, uint64_t iv, const uint8_t* in, uint8_t* out, size_t size, bool encrypt) {
    if (size == 0) return;
    CCrypter crypter;
    setUp(crypter, key, iv);
    if (encrypt) {
        crypter.Encrypt(in, out, size, 1);
    } else {
        crypter.Decrypt(in, out, size, 1);
    }
}

// A stored region with its record's chain id.
struct StoredRegion {
    // The record id, used as the initial vector of this region's chain.
    uint64_t id;
    // Absolute offset in the container, as the index records it.
    uint64_t offset;
    // Length before rounding up to the block.
    uint64_t stored;
};

// ParseIndex either returns every record or throws, so an index that does not parse gives no
// regions and the contents area then stays unencrypted.
std::vector<StoredRegion> CurrentRegions(const Bytes& index, bool compressed) {
    std::vector<StoredRegion> regions;
    try {
        for (const EntryRecord& r : ParseIndex(index.data(), index.size())) {
            regions.push_back({r.id, r.dataOffset, StoredLength(r, compressed)});
        }
    } catch (UOZFile::_tagEroor) {
        // An index that does not parse has no contents to place.
    }
    return regions;
}

// As CurrentRegions, with FileSize as the stored length and no folder check; a parse failure
// leaves the list empty.
std::vector<StoredRegion> LegacyRegions(const Bytes& index) {
    std::vector<StoredRegion> regions;
    try {
        for (const auto& r : SLTDLibV1::ParseLegacyIndex(index.data(), index.size())) {
            regions.push_back({r.id, r.dataOffset, r.FileSize()});
        }
    } catch (UOZFile::_tagEroor) {
    }
    return regions;
}

// Encrypts the index with a zero initial vector and each region of the contents area as
// its own chain; returns the data area.
template <typename SetUp>
Bytes EncryptDataArea(SetUp setUp, const Bytes& key, uint32_t block, uint64_t dataArea, const Bytes& index,
                      const Bytes& contents, const std::vector<StoredRegion>& regions) {
    Bytes area = Padded(index, block);
    // The padded index is encrypted in place as a single chain with initial vector 0.
    Crypt(setUp, key, 0, area.data(), area.data(), area.size(), true);
    // Absolute offset where the contents begin; Region measures record offsets from here.
    const uint64_t contentsStart = dataArea + area.size();
    const Bytes plain = Padded(contents, block);
    // The encrypted copy starts as the plain bytes, so any bytes outside every region stay plain;
    // overlapping regions each read from plain, and the later one wins the overlap.
    Bytes encrypted = plain;
    for (const StoredRegion& r : regions) {
        try {
            // Both the contents start and the padded size are block multiples, so a region that
            // passes Region stays inside the area after rounding.
            if (auto region = Region(contentsStart, r.offset, r.stored, block, plain.size())) {
                Crypt(setUp, key, r.id, plain.data() + region->first, encrypted.data() + region->first, region->second, true);
            }
        } catch (UOZFile::_tagEroor) {
            // A stored length too large to round up: nothing to place.
        }
    }
    area.insert(area.end(), encrypted.begin(), encrypted.end());
    return area;
}

// Copies the header built for the given version into a byte vector.
Bytes Header(uint32_t version) {
    const auto header = BuildHeader(version);
    return Bytes(header.begin(), header.end());
}

// Writes the header, the chunks in order, then the data area; record offsets line up only if
// DataAreaOffset of these chunks equals where the data area begins here.
Bytes Concatenate(Bytes file, const std::vector<Chunk>& chunks, const Bytes& dataArea) {
    ByteWriter out(file);
    for (const Chunk& chunk : chunks) AppendChunk(out, chunk);
    file.insert(file.end(), dataArea.begin(), dataArea.end());
    return file;
}

// The current directory the assembly writes: cipher chunk, entry chunk, end chunk.
std::vector<Chunk> CurrentDirectory(const CipherParameters& cipher, const Bytes& key, bool compressed) {
    CipherChunk cipherChunk;
    static_cast<CipherParameters&>(cipherChunk) = cipher;
    const SecureBuffer passwordKey = PasswordKey(kPassword);
    // The data key is wrapped under the key derived from kPassword, so a reader given kPassword
    // can unwrap it.
    cipherChunk.wrappedKey = WrapDataKey(key, {passwordKey.data(), passwordKey.size()});
    // The entry chunk is a zero-filled placeholder of descriptor size, which fixes the directory
    // length for DataAreaOffset before the descriptor is known; AssembleCurrent replaces
    // chunks[1].
    return {MakeCipherChunk(ChunkType::kCipher, cipherChunk),
            Chunk{compressed ? ChunkType::kCompressedEntry : ChunkType::kEntry, Bytes(EntryDescriptorSize(cipher.blockLength))},
            MakeEndChunk()};
}

// Empty comment chunk, cipher chunk wrapping the key under the legacy password key, an entry
// placeholder at index 2 that AssembleLegacy fills, and the end chunk.
std::vector<Chunk> LegacyDirectory(const Bytes& key) {
    CipherChunk cipherChunk;
    static_cast<CipherParameters&>(cipherChunk) = kLegacyCipher;
    const SecureBuffer passwordKey = SLTDLibV1::LegacyPasswordKey(kLegacyPassword);
    cipherChunk.wrappedKey = WrapDataKey(key, {passwordKey.data(), passwordKey.size()});
    return {Chunk{ChunkType::kComment, {}}, MakeCipherChunk(ChunkType::kCipher, cipherChunk),
            Chunk{ChunkType::kEntry, Bytes(SLTDLibV1::LegacyFormat::kEntryDescriptorSize)}, MakeEndChunk()};
}

}  // namespace

std::optional<FoundDataKey> FindSeedKey(const std::vector<Chunk>& chunks) {
    // The password slot is tried first; identity cipher chunks with an unusable cipher combination
    // are skipped, and the first one that unwraps wins.
    if (std::optional<FoundDataKey> found = FindDataKey(chunks, kPassword, false)) return found;
    const IdentityKey identity = FixedIdentityKey();
    for (const Chunk& chunk : chunks) {
        if (chunk.type != ChunkType::kIdentityCipher) continue;
        const CipherChunk parsed = ParseCipherChunkPayload(chunk.payload);
        if (!IsUsableCombination(parsed)) continue;
        if (std::optional<SecureBuffer> key = UnwrapDataKey(parsed.wrappedKey, parsed.keyLength, identity)) {
            return FoundDataKey{static_cast<const CipherParameters&>(parsed), std::move(*key)};
        }
    }
    return std::nullopt;
}

// The choice byte and stored seeds index this array, so reordering it changes which cipher an
// existing seed picks; DisassembleCurrent matches entries by key length, block length and
// algorithm.
const std::array<CipherParameters, 7>& CurrentCiphers() {
    static const std::array<CipherParameters, 7> ciphers = {{
        {16, 16, 2, 2}, {32, 16, 2, 2},                  // AES
        {16, 8, 4, 2}, {32, 8, 4, 2}, {56, 8, 4, 2},     // Blowfish
        {16, 16, 6, 2}, {32, 16, 6, 2},                  // Camellia
    }};
    return ciphers;
}

// Cipher byte, flags byte, then the body, the layout DecodePlainCurrent reads.
Bytes EncodePlainCurrent(const PlainContainer& plain) {
    Bytes out = {plain.cipher, static_cast<uint8_t>((plain.compressed ? kCompressedFlag : 0) |
                                                    (plain.descriptor ? kDescriptorFlag : 0))};
    const Bytes body = EncodeBody(plain);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

PlainContainer DecodePlainCurrent(const uint8_t* data, size_t size) {
    InputReader in(data, size);
    PlainContainer plain;
    // The choice is reduced modulo the 7 ciphers, e.g. 9 picks entry 2; flag bits other than the
    // two known ones are ignored.
    plain.cipher = static_cast<uint8_t>(in.Read(1) % CurrentCiphers().size());
    const uint8_t flags = static_cast<uint8_t>(in.Read(1));
    plain.compressed = flags & kCompressedFlag;
    DecodeBody(in, flags, plain);
    return plain;
}

Bytes AssembleCurrent(const PlainContainer& plain) {
    // The modulo is taken again so a PlainContainer built by hand with any cipher value still
    // picks an entry.
    const CipherParameters& cipher = CurrentCiphers()[plain.cipher % CurrentCiphers().size()];
    const Bytes key = DataKey(cipher.keyLength);
    std::vector<Chunk> chunks = CurrentDirectory(cipher, key, plain.compressed);
    // Computed with the placeholder entry chunk, before the data area is encrypted, because record
    // regions are placed relative to this offset.
    const uint64_t dataArea = DataAreaOffset(chunks);
    const auto setUp = [&](CCrypter& crypter, const Bytes& k, uint64_t iv) { CurrentChain(cipher, crypter, k, iv); };
    const Bytes area = EncryptDataArea(setUp, key, cipher.blockLength, dataArea, plain.index, plain.contents,
                                       CurrentRegions(plain.index, plain.compressed));
    const EntryDescriptor descriptor =
        plain.descriptor.value_or(EntryDescriptor{dataArea, area.size(), plain.index.size()});
    // The data area offset was computed with the placeholder, so it stays right only while this
    // chunk has the same length.
    chunks[1] = MakeEntryChunk(chunks[1].type, descriptor, cipher, key);
    return Concatenate(Header(kCurrentVersion), chunks, area);
}

std::optional<PlainContainer> DisassembleCurrent(const Bytes& container) {
    try {
        // Only a current header is taken; anything else gives nothing, as does any parse error
        // caught below.
        if (ClassifyHeader(container.data(), container.size()) != HeaderKind::Current) return std::nullopt;
        MemoryByteSource source(container);
        const std::vector<Chunk> chunks = ReadChunkDirectory(source, container.size());
        const std::optional<FoundDataKey> found = FindSeedKey(chunks);
        if (!found) return std::nullopt;
        // The first entry chunk of either kind; its type decides whether stored lengths are read
        // as compressed.
        const auto entry = std::find_if(chunks.begin(), chunks.end(), [](const Chunk& c) {
            return c.type == ChunkType::kEntry || c.type == ChunkType::kCompressedEntry;
        });
        if (entry == chunks.end()) return std::nullopt;

        PlainContainer plain;
        plain.compressed = entry->type == ChunkType::kCompressedEntry;
        const CipherParameters& cipher = found->cipher;
        const auto& ciphers = CurrentCiphers();
        // Maps the found cipher back to its choice byte; a cipher outside CurrentCiphers gives
        // nothing.
        const auto choice = std::find_if(ciphers.begin(), ciphers.end(), [&](const CipherParameters& c) {
            return c.keyLength == cipher.keyLength && c.blockLength == cipher.blockLength && c.algorithmId == cipher.algorithmId;
        });
        if (choice == ciphers.end()) return std::nullopt;
        plain.cipher = static_cast<uint8_t>(choice - ciphers.begin());
        const Bytes key(found->key.begin(), found->key.end());
        const auto setUp = [&](CCrypter& crypter, const Bytes& k, uint64_t iv) { CurrentChain(cipher, crypter, k, iv); };

        const EntryDescriptor d = DecryptEntryDescriptor(entry->payload, cipher, key);
        const uint64_t storedIndex = RoundUpToBlock(d.indexLength, cipher.blockLength);
        // The data area must end within the container and hold the padded index before any bytes
        // are copied.
        if (d.dataAreaOffset + d.dataAreaLength > container.size() || storedIndex > d.dataAreaLength) return std::nullopt;
        Bytes index(container.begin() + d.dataAreaOffset, container.begin() + d.dataAreaOffset + storedIndex);
        // The index is one chain with initial vector 0, decrypted in place, then trimmed from its
        // padded size to indexLength.
        Crypt(setUp, key, 0, index.data(), index.data(), index.size(), false);
        index.resize(d.indexLength);

        const uint64_t contentsStart = d.dataAreaOffset + storedIndex;
        const Bytes stored(container.begin() + contentsStart, container.begin() + d.dataAreaOffset + d.dataAreaLength);
        // Zero-filled, so bytes outside every record's region come out as zero rather than as
        // their stored bytes.
        plain.contents.assign(stored.size(), 0);
        // An index that does not parse throws, which ends in the catch below and gives nothing.
        std::vector<EntryRecord> records = ParseIndex(index.data(), index.size());
        for (const EntryRecord& r : records) {
            if (auto region = Region(contentsStart, r.dataOffset, StoredLength(r, plain.compressed), cipher.blockLength, stored.size())) {
                Crypt(setUp, key, r.id, stored.data() + region->first, plain.contents.data() + region->first, region->second, false);
            }
        }

        // Move the records to the data area of the assembled container.
        const uint64_t assembledArea = DataAreaOffset(CurrentDirectory(cipher, key, plain.compressed));
        ByteWriter out(plain.index);
        for (EntryRecord& r : records) {
            // Example: a record at 5000 in a container whose data area starts at 4096, with the
            // assembled area at 512, moves to 1416; an offset of 0 stays 0.
            if (r.dataOffset != 0) r.dataOffset = r.dataOffset - d.dataAreaOffset + assembledArea;
            // plain.index is still empty here, so it receives only the rewritten records.
            AppendEntryRecord(out, r, plain.compressed);
        }
        return plain;
    } catch (UOZFile::_tagEroor) {
        return std::nullopt;
    }
}

// Only the flags byte precedes the body; the legacy form has no cipher choice or compressed flag.
Bytes EncodePlainLegacy(const PlainContainer& plain) {
    Bytes out = {static_cast<uint8_t>(plain.descriptor ? kDescriptorFlag : 0)};
    const Bytes body = EncodeBody(plain);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The first byte is the flags; only the descriptor bit is read, and cipher and compressed keep
// their defaults.
PlainContainer DecodePlainLegacy(const uint8_t* data, size_t size) {
    InputReader in(data, size);
    PlainContainer plain;
    DecodeBody(in, static_cast<uint8_t>(in.Read(1)), plain);
    return plain;
}

Bytes AssembleLegacy(const PlainContainer& plain) {
    // The legacy format has one cipher, so the key length and block come from kLegacyCipher.
    const Bytes key = DataKey(kLegacyCipher.keyLength);
    std::vector<Chunk> chunks = LegacyDirectory(key);
    const uint64_t dataArea = DataAreaOffset(chunks);
    const Bytes area = EncryptDataArea(&LegacyChain, key, kLegacyCipher.blockLength, dataArea, plain.index, plain.contents,
                                       LegacyRegions(plain.index));
    const EntryDescriptor d = plain.descriptor.value_or(EntryDescriptor{dataArea, area.size(), plain.index.size()});
    CipherChunk cipher;
    static_cast<CipherParameters&>(cipher) = kLegacyCipher;
    // chunks[2] is the entry placeholder from LegacyDirectory; its payload becomes the encrypted
    // legacy descriptor while the data area offset computed earlier stays in use.
    chunks[2].payload =
        SLTDLibV1::EncryptLegacyDescriptor({d.dataAreaOffset, d.dataAreaLength, d.indexLength}, cipher, key);
    return Concatenate(Header(kLegacyVersion), chunks, area);
}

std::optional<PlainContainer> DisassembleLegacy(const Bytes& container) {
    try {
        if (SLTDLibV1::ClassifyLegacyHeader(container.data(), container.size()) != SLTDLibV1::LegacyHeaderKind::Legacy) {
            return std::nullopt;
        }
        MemoryByteSource source(container);
        const SLTDLibV1::LegacyDirectory directory = SLTDLibV1::ReadLegacyDirectory(source, container.size());
        // Both a cipher chunk and an entry chunk are needed to reach the index; without either
        // there is nothing to disassemble.
        if (!directory.cipher || !directory.entry) return std::nullopt;
        const CipherChunk cipher = ParseCipherChunkPayload(directory.cipher->payload);
        const SecureBuffer passwordKey = SLTDLibV1::LegacyPasswordKey(kLegacyPassword);
        // The key is unwrapped under the legacy password key with the fixed legacy key length, not
        // the length the chunk states.
        const std::optional<SecureBuffer> found =
            UnwrapDataKey(cipher.wrappedKey, kLegacyCipher.keyLength, {passwordKey.data(), passwordKey.size()});
        if (!found) return std::nullopt;
        const Bytes key(found->begin(), found->end());

        const SLTDLibV1::LegacyDescriptor d = SLTDLibV1::DecryptLegacyDescriptor(directory.entry->payload, cipher, key);
        const uint64_t storedIndex = RoundUpToBlock(d.indexLength, kLegacyCipher.blockLength);
        // The same bounds check as the current path: the data area ends within the container and
        // holds the padded index.
        if (d.dataAreaOffset + d.dataAreaLength > container.size() || storedIndex > d.dataAreaLength) return std::nullopt;
        Bytes index(container.begin() + d.dataAreaOffset, container.begin() + d.dataAreaOffset + storedIndex);
        Crypt(&LegacyChain, key, 0, index.data(), index.data(), index.size(), false);
        index.resize(d.indexLength);

        PlainContainer plain;
        const uint64_t contentsStart = d.dataAreaOffset + storedIndex;
        const Bytes stored(container.begin() + contentsStart, container.begin() + d.dataAreaOffset + d.dataAreaLength);
        plain.contents.assign(stored.size(), 0);
        auto records = SLTDLibV1::ParseLegacyIndex(index.data(), index.size());
        for (const auto& r : records) {
            // Each record's region is decrypted as its own chain keyed by its id; regions that do
            // not lie whole in the contents on a block boundary stay zero.
            if (auto region = Region(contentsStart, r.dataOffset, r.FileSize(), kLegacyCipher.blockLength, stored.size())) {
                Crypt(&LegacyChain, key, r.id, stored.data() + region->first, plain.contents.data() + region->first,
                      region->second, false);
            }
        }
        // Offsets are moved to where AssembleLegacy places the data area, so reassembling the
        // plain form restores like the original.
        const uint64_t assembledArea = DataAreaOffset(LegacyDirectory(key));
        ByteWriter out(plain.index);
        for (auto& r : records) {
            if (r.dataOffset != 0) r.dataOffset = r.dataOffset - d.dataAreaOffset + assembledArea;
            SLTDLibV1::AppendLegacyEntryRecord(out, r);
        }
        return plain;
    } catch (UOZFile::_tagEroor) {
        // Any parse or decryption error in the steps above gives nothing instead of a plain form.
        return std::nullopt;
    }
}

}  // namespace Fuzz
