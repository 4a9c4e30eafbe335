#pragma once
// Builds containers byte by byte from the format's own pieces, so that the reading side can
// be tested on exactly the containers a test needs: well-formed ones, and hostile ones with
// names, links, sizes and streams that a writer would never produce.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cipher/create_crypter.h"
#include "cipher/crypter.h"
#include "platform/attribute_data.h"
#include "engine/byte_writer.h"
#include "engine/chunk_directory.h"
#include "engine/cipher_chunk.h"
#include "engine/comment_chunk.h"
#include "engine/container_format.h"
#include "engine/container_header.h"
#include "engine/data_cipher.h"
#include "engine/dos_time.h"
#include "engine/entry_descriptor.h"
#include "engine/entry_record.h"
#include "engine/key_wrap.h"

namespace ContainerBuild {

using Bytes = std::vector<uint8_t>;
using namespace SLTDLibV2;

// A FILETIME on a whole second, so that every file system keeps it exactly.
inline FileTime WholeSecond(uint64_t secondsSince1601) { return FileTime::FromValue(secondsSince1601 * 10'000'000); }
// 2021-03-04 05:06:08 UTC and a few seconds on.
inline constexpr uint64_t kBaseSeconds = 13'258'702'368ull;

struct TestEntry {
    uint64_t id = 0;
    uint64_t parentId = 0;
    std::u16string name;
    bool folder = false;
    std::string contents;
    uint32_t attributes = 0x20;  // archive; folders get 0x10 added
    uint64_t timeSeconds = kBaseSeconds;
    bool withAttributeData = true;
    std::optional<uint32_t> permissions;  // POSIX permission bits, as a POSIX writer stores them
    // Lies a hostile container may tell.
    std::optional<uint64_t> recordedSize;    // instead of the contents' size
    std::optional<std::string> stream;       // compressed containers: the stored stream as given
    std::optional<uint64_t> recordedOffset;  // instead of where the contents were put
};

inline TestEntry File(uint64_t id, uint64_t parent, std::u16string name, std::string contents) {
    TestEntry e;
    e.id = id;
    e.parentId = parent;
    e.name = std::move(name);
    e.contents = std::move(contents);
    return e;
}

inline TestEntry Folder(uint64_t id, uint64_t parent, std::u16string name) {
    TestEntry e;
    e.id = id;
    e.parentId = parent;
    e.name = std::move(name);
    e.folder = true;
    e.attributes = 0x10;
    return e;
}

struct ContainerPlan {
    std::u16string password = u"secret";
    std::vector<std::array<uint8_t, 16>> identityKeys;  // one identity cipher chunk each
    std::u16string comment;
    bool compressed = false;
    CipherParameters cipher{16, 16, 2, 2};  // AES-128, 16-byte blocks, CBC
    std::vector<TestEntry> entries;         // stored in this order
    uint32_t version = ContainerFormat::kCurrentVersion;
};

inline std::string Deflate(const std::string& plain) {
    uLongf length = compressBound(static_cast<uLong>(plain.size()));
    std::string out(length, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(plain.data()),
              static_cast<uLong>(plain.size()), Z_DEFAULT_COMPRESSION);
    out.resize(length);
    return out;
}

inline AttributeData AttributesOf(const TestEntry& e) {
    AttributeData data;
    data.attributes = e.folder ? (e.attributes | 0x10) : e.attributes;
    data.creation = WholeSecond(e.timeSeconds);
    data.lastAccess = WholeSecond(e.timeSeconds + 2);
    data.lastWrite = WholeSecond(e.timeSeconds + 4);
    data.SetSize(e.folder ? 0 : e.recordedSize.value_or(e.contents.size()));
    return data;
}

// Encrypts bytes, padded with zeros to the block length, under key with the given id's
// initial vector (0: all zero).
inline Bytes EncryptPadded(const std::string& plain, const CipherParameters& cipher, const Bytes& key, uint64_t id) {
    Bytes data(plain.begin(), plain.end());
    data.resize(ContainerFormat::RoundUpToBlock(data.size(), cipher.blockLength), 0);
    CCrypter crypter;
    SetUpDataCrypter(crypter, cipher, key);
    SetEntryIv(crypter, id);
    crypter.Encrypt(data.data(), data.data(), data.size(), 1);
    return data;
}

inline Bytes TestDataKey(size_t length) {
    Bytes key(length);
    for (size_t i = 0; i < length; ++i) key[i] = static_cast<uint8_t>(0xA5 ^ (i * 7));
    return key;
}

inline Bytes BuildContainer(const ContainerPlan& plan) {
    using namespace ContainerFormat;
    const Bytes key = TestDataKey(plan.cipher.keyLength);
    const uint32_t block = plan.cipher.blockLength;

    std::vector<Chunk> chunks;
    if (!plan.comment.empty()) chunks.push_back(MakeCommentChunk(plan.comment));
    CipherChunk cipherChunk;
    static_cast<CipherParameters&>(cipherChunk) = plan.cipher;
    if (!plan.password.empty()) {
        const SecureBuffer passwordKey = PasswordKey(plan.password);
        cipherChunk.wrappedKey = WrapDataKey(key, {passwordKey.data(), passwordKey.size()});
        chunks.push_back(MakeCipherChunk(ChunkType::kCipher, cipherChunk));
    }
    for (const auto& identity : plan.identityKeys) {
        cipherChunk.wrappedKey = WrapDataKey(key, identity);
        chunks.push_back(MakeCipherChunk(ChunkType::kIdentityCipher, cipherChunk));
    }
    const uint16_t entryType = plan.compressed ? ChunkType::kCompressedEntry : ChunkType::kEntry;
    chunks.push_back(Chunk{entryType, Bytes(EntryDescriptorSize(block))});  // placeholder of the final size
    chunks.push_back(MakeEndChunk());
    const uint64_t dataArea = DataAreaOffset(chunks);

    std::vector<EntryRecord> records;
    for (const TestEntry& e : plan.entries) {
        EntryRecord r;
        r.id = e.id;
        r.parentId = e.parentId;
        r.name = e.name;
        const AttributeData data = AttributesOf(e);
        r.size = data.Size();
        r.creation = ToDosDateTime(data.creation);
        r.lastAccess = ToDosDateTime(data.lastAccess);
        r.lastWrite = ToDosDateTime(data.lastWrite);
        r.attributes = data.attributes;
        if (e.withAttributeData) r.attributeData = data;
        r.permissions = e.permissions;
        records.push_back(r);
    }
    uint64_t indexLength = 0;
    for (const EntryRecord& r : records) indexLength += RecordSize(r, plan.compressed);
    const uint64_t contentsStart = dataArea + RoundUpToBlock(indexLength, block);

    Bytes contents;
    for (size_t i = 0; i < plan.entries.size(); ++i) {
        const TestEntry& e = plan.entries[i];
        std::string stored;
        if (!e.folder) {
            stored = plan.compressed ? e.stream.value_or(e.contents.empty() ? std::string() : Deflate(e.contents))
                                     : e.contents;
        }
        records[i].dataOffset = e.recordedOffset.value_or(contentsStart + contents.size());
        if (plan.compressed) records[i].storedLength = stored.size();
        const Bytes encrypted = EncryptPadded(stored, plan.cipher, key, e.id);
        contents.insert(contents.end(), encrypted.begin(), encrypted.end());
    }

    Bytes index;
    ByteWriter indexOut(index);
    for (const EntryRecord& r : records) AppendEntryRecord(indexOut, r, plan.compressed);
    const Bytes encryptedIndex = EncryptPadded(std::string(index.begin(), index.end()), plan.cipher, key, 0);

    const EntryDescriptor descriptor{dataArea, encryptedIndex.size() + contents.size(), index.size()};
    chunks[chunks.size() - 2] = MakeEntryChunk(entryType, descriptor, plan.cipher, key);

    Bytes file;
    const auto header = BuildHeader(plan.version);
    file.insert(file.end(), header.begin(), header.end());
    ByteWriter out(file);
    for (const Chunk& chunk : chunks) AppendChunk(out, chunk);
    file.insert(file.end(), encryptedIndex.begin(), encryptedIndex.end());
    file.insert(file.end(), contents.begin(), contents.end());
    return file;
}

}  // namespace ContainerBuild
