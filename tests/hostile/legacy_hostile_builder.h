/*
 * Builds a legacy container image byte by byte. A fixed 16-byte data key is wrapped under the
 * legacy key for "pass". The index records are laid out first, because the file contents start
 * after the padded index. The contents and then the index are encrypted, and the descriptor is
 * encrypted last, once the index and contents sizes are known. The output is the header, then the
 * chunks, then the index, then the contents. Each item's recorded size and data offset can be
 * overridden, so the index can disagree with the bytes actually stored.
 */
#pragma once
// Legacy containers made from the engine's own record, descriptor and key-wrap pieces, with
// the lies a hostile file may tell: any id, parent, name, recorded size and data offset.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/byte_writer.h"
#include "engine/chunk_directory.h"
#include "engine/cipher_chunk.h"
#include "engine/container_format.h"
#include "engine/container_header.h"
#include "engine/data_cipher.h"
#include "engine/key_wrap.h"
#include "legacy/legacy_container.h"
#include "legacy/legacy_entry_record.h"
#include "legacy/legacy_format.h"

namespace HostileTest {

// One index record per item. Folders get no contents, no size and no data offset.
struct LegacyItem {
    uint64_t id = 0;
    uint64_t parentId = 0;
    bool folder = false;
    std::string name;  // code page 932 bytes
    std::string contents;
    // The contents are still encrypted and appended in item order even when either override is
    // set, so only the record lies.
    std::optional<uint64_t> recordedSize;    // instead of the contents' size
    std::optional<uint64_t> recordedOffset;  // instead of where the contents were put
};

// Both overrides are left empty, so the record matches what is stored.
inline LegacyItem LegacyFile(uint64_t id, uint64_t parent, std::string name, std::string contents) {
    return {id, parent, false, std::move(name), std::move(contents), {}, {}};
}
inline LegacyItem LegacyFolder(uint64_t id, uint64_t parent, std::string name) {
    return {id, parent, true, std::move(name), {}, {}, {}};
}

// The password is "pass".
inline std::vector<uint8_t> BuildLegacy(const std::vector<LegacyItem>& items) {
    using namespace SLTDLibV2;
    using namespace SLTDLibV2::ContainerFormat;
    // Every container built here uses this same data key. Only its wrapped form is stored in the
    // file.
    const std::vector<uint8_t> key(16, 0x3C);
    SLTDLibV2::CipherChunk cipher;
    cipher.keyLength = cipher.blockLength = 16;
    // These ids must match the 2, 2 passed to SetUpLegacyCrypter below.
    cipher.algorithmId = cipher.modeId = 2;
    const SecureBuffer passwordKey = SLTDLibV1::LegacyPasswordKey("pass");
    cipher.wrappedKey = WrapDataKey(key, {passwordKey.data(), passwordKey.size()});

    // The entry chunk starts as a zero-filled placeholder of descriptor size, so that
    // DataAreaOffset can already count it before the real descriptor exists.
    std::vector<Chunk> chunks = {Chunk{ChunkType::kComment, {}}, MakeCipherChunk(ChunkType::kCipher, cipher),
                                 Chunk{ChunkType::kEntry, std::vector<uint8_t>(SLTDLibV1::LegacyFormat::kEntryDescriptorSize)},
                                 MakeEndChunk()};
    const uint64_t dataArea = DataAreaOffset(chunks);

    // Pads with zeros to a multiple of 16 and encrypts with an IV set from the id. For example,
    // "alpha" becomes 16 bytes. The index uses id 0.
    auto encrypt = [&](std::vector<uint8_t> bytes, uint64_t id) {
        bytes.resize(RoundUpToBlock(bytes.size(), 16), 0);
        CCrypter crypter;
        SLTDLibV1::SetUpLegacyCrypter(crypter, 2, 2, key);
        SLTDLibV2::SetEntryIv(crypter, id);
        // Empty contents stay empty, and the crypter is not called.
        if (!bytes.empty()) crypter.Encrypt(bytes.data(), bytes.data(), bytes.size(), 1);
        return bytes;
    };

    std::vector<SLTDLibV1::LegacyEntryRecord> records;
    uint64_t indexLength = 0;
    for (const LegacyItem& item : items) {
        SLTDLibV1::LegacyEntryRecord r;
        r.id = item.id;
        r.parentId = item.parentId;
        r.isFolder = item.folder;
        r.name = item.name;
        r.attributes.attributes = item.folder ? 0x10 : 0x20;
        if (!item.folder) r.attributes.SetSize(item.recordedSize.value_or(item.contents.size()));
        indexLength += r.Size();
        records.push_back(r);
    }
    std::vector<uint8_t> contents;
    // The index is padded to a whole block. An index of 70 bytes, for example, puts the first
    // contents at dataArea + 80.
    const uint64_t contentsStart = dataArea + RoundUpToBlock(indexLength, 16);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].folder) continue;
        // An empty file records offset 0. Other offsets follow the padded sizes, so a 300-byte
        // file advances the next offset by 304.
        records[i].dataOffset = items[i].recordedOffset.value_or(items[i].contents.empty() ? 0 : contentsStart + contents.size());
        const auto stored = encrypt(std::vector<uint8_t>(items[i].contents.begin(), items[i].contents.end()), items[i].id);
        contents.insert(contents.end(), stored.begin(), stored.end());
    }
    std::vector<uint8_t> index;
    ByteWriter indexOut(index);
    for (const auto& r : records) SLTDLibV1::AppendLegacyEntryRecord(indexOut, r);
    // This runs only after the second loop has filled in every data offset.
    index = encrypt(index, 0);

    // The descriptor holds the data area start, the length of the padded index plus contents, and
    // the unpadded index length.
    chunks[2].payload = SLTDLibV1::EncryptLegacyDescriptor({dataArea, index.size() + contents.size(), indexLength}, cipher, key);
    const auto header = BuildHeader(kLegacyVersion);
    std::vector<uint8_t> file(header.begin(), header.end());
    ByteWriter out(file);
    for (const Chunk& chunk : chunks) AppendChunk(out, chunk);
    file.insert(file.end(), index.begin(), index.end());
    file.insert(file.end(), contents.begin(), contents.end());
    return file;
}

}  // namespace HostileTest
