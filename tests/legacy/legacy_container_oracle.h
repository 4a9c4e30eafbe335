/*
 * Builds legacy containers from separately settable parts and takes finished ones apart again, so
 * tests can check bytes the engine writes and feed it containers with chosen damage.
 * LegacyBuilder::Build lays out the magic, the version and a directory of chunks, then the
 * encrypted index and each file's encrypted contents. It writes the descriptor chunk last, once
 * the index and contents sizes are known. ParseContainer walks the chunks to the end chunk,
 * unwraps the data key with the password's MD5, and reads the descriptor, the index and each
 * file's contents in turn. Integers are little-endian, except that a file's 64-bit size is stored
 * high 32-bit word first.
 */
#pragma once
// An independent account of the legacy container's bytes for the tests: a builder that
// assembles containers from their parts (so damaged and hostile ones can be made on purpose)
// and a parser that takes a container apart by the same byte rules. Both work only with the
// cipher framework and MD5, never with the engine under test.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cipher/create_crypter.h"
#include "cipher/md5.h"

namespace LegacyTest {

// Sixteen-byte signature written at offset 0; ParseContainer never compares it and starts reading
// the version at offset 16.
inline const std::array<uint8_t, 16> kMagic = {'O', 'r', 'm', 'a', 'z', ' ', 'V', 'a', 'u', 'l', 't', 'r', 'i', 'x', ' ', ' '};

// Writers append the lowest byte first.
inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Shifts bytes in from the highest down, giving a little-endian value; in.at throws
// std::out_of_range on a short vector, which is how ParseContainer reports missing bytes.
inline uint32_t GetU32(const std::vector<uint8_t>& in, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | in.at(at + static_cast<size_t>(i));
    return v;
}
// Low 32-bit word first, then the high word.
inline uint64_t GetU64(const std::vector<uint8_t>& in, size_t at) {
    return GetU32(in, at) | (static_cast<uint64_t>(GetU32(in, at + 4)) << 32);
}
// Rounds up to the AES block: 0 stays 0, 16 stays 16, 17 becomes 32.
inline uint64_t Round16(uint64_t n) { return (n + 15) / 16 * 16; }

inline std::array<uint8_t, 16> Md5(const void* data, size_t size) { return CMd5::Digest(data, size); }

// AES-128 over whole blocks: ECB, or CBC from the given vector.
inline std::vector<uint8_t> Aes(bool encrypt, int mode, const uint8_t* key, std::vector<uint8_t> data,
                                const std::vector<uint8_t>& iv = {}) {
    // data arrives as a by-value copy, is transformed in place and returned, so the caller's
    // vector is untouched.
    CCrypter crypter;
    CreateCrypter(CipherId::kAes, mode, crypter);
    crypter.SetKey(key, 16, 16);
    // Only entry contents pass an iv (EntryIv); the wrapped key is ECB, and the index and
    // descriptor are CBC without SetIV.
    if (!iv.empty()) crypter.SetIV(iv.data(), static_cast<int>(iv.size()));
    if (encrypt) {
        crypter.Encrypt(data.data(), data.data(), data.size(), 1);
    } else {
        crypter.Decrypt(data.data(), data.data(), data.size(), 1);
    }
    return data;
}

// Id 1 gives the byte 01 followed by fifteen zero bytes, so each file's contents start CBC from
// its own vector.
inline std::vector<uint8_t> EntryIv(uint64_t id) {
    std::vector<uint8_t> iv;
    PutU64(iv, id);
    iv.resize(16, 0);
    return iv;
}

struct BuiltEntry {
    uint64_t id = 0;
    uint64_t parentId = 0;
    bool folder = false;
    std::string name;
    std::string contents;
    uint32_t attributes = 0x20;
    uint64_t lastWrite = 0x01D0000000000000ull;
    // Hostile variations.
    std::optional<uint8_t> kind;              // written instead of 0/1
    std::optional<uint64_t> dataOffset;       // instead of the true offset
    std::optional<uint64_t> recordedSize;     // instead of the contents' size
    // Changes only the stored size field; Record still emits 22 + n or 66 + n bytes, so a reader
    // stepping by the field lands off the next record.
    int32_t recordSizeDelta = 0;              // added to the record size field
};

inline BuiltEntry Entry(uint64_t id, uint64_t parentId, bool folder, std::string name, std::string contents = {}) {
    BuiltEntry e;
    e.id = id;
    e.parentId = parentId;
    e.folder = folder;
    e.name = std::move(name);
    e.contents = std::move(contents);
    return e;
}

struct BuiltChunk {
    uint16_t type;
    std::vector<uint8_t> payload;
};

// The size field counts its own 6 header bytes: an empty payload gives 6, a 7-byte comment gives
// 13.
inline std::vector<uint8_t> ChunkBytes(const BuiltChunk& chunk) {
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(6 + chunk.payload.size()));
    PutU16(out, chunk.type);
    out.insert(out.end(), chunk.payload.begin(), chunk.payload.end());
    return out;
}

// Assembles a legacy container. Every part can be varied before Build.
struct LegacyBuilder {
    // Its MD5 is the ECB key that wraps dataKey.
    std::string password = "pass";
    std::string comment;
    std::array<uint8_t, 16> dataKey{};
    std::vector<BuiltEntry> entries;
    uint32_t version = 1;
    // Written verbatim into the cipher chunk; Build always encrypts with 16-byte-key AES, so
    // changing these only changes what a reader is told.
    uint32_t keyLengthField = 16, blockLengthField = 16, algorithmField = 2, modeField = 2;
    bool writeCipherChunk = true, writeEntryChunk = true;
    std::vector<BuiltChunk> chunksAfterCipher;  // e.g. an unknown type
    // Counted into areaOffset, so the index still starts right after them.
    std::vector<uint8_t> bytesAfterEnd;         // before the data area
    bool corruptDescriptorDigest = false;
    // 48 holds the 40 used bytes (three offsets and an MD5) plus 8 zero bytes.
    size_t descriptorPayloadSize = 48;
    // Descriptor overrides (applied after layout).
    std::optional<uint64_t> dataAreaOffset, dataAreaLength, indexLength;

    LegacyBuilder() {
        // A fixed key (0xA0, 0xA7, 0xAE, ...; 0xA0 + 7 * 15 wraps to 0x09) makes two builds
        // byte-identical.
        for (size_t i = 0; i < dataKey.size(); ++i) dataKey[i] = static_cast<uint8_t>(0xA0 + 7 * i);
    }

    std::vector<uint8_t> Record(const BuiltEntry& e, uint64_t offset) const {
        std::vector<uint8_t> r;
        // Folder: 4 size + 8 id + 8 parent + 1 kind + n name + 1 zero = 22 + n; a file adds 8
        // offset + 4 attributes + 24 times + 8 size = 66 + n.
        const uint32_t size = static_cast<uint32_t>((e.folder ? 22 : 66) + e.name.size()) + static_cast<uint32_t>(e.recordSizeDelta);
        PutU32(r, size);
        PutU64(r, e.id);
        PutU64(r, e.parentId);
        r.push_back(e.kind.value_or(e.folder ? 1 : 0));
        r.insert(r.end(), e.name.begin(), e.name.end());
        // The name ends at a zero byte, which is where ParseContainer stops reading it.
        r.push_back(0);
        if (e.folder) return r;
        // An empty file stores offset 0 unless dataOffset overrides it.
        PutU64(r, e.dataOffset.value_or(e.contents.empty() ? 0 : offset));
        PutU32(r, e.attributes);
        // Creation and last access are fixed offsets from lastWrite, so only lastWrite needs
        // setting.
        PutU64(r, e.lastWrite - 30000000);  // creation
        PutU64(r, e.lastWrite + 10000000);  // last access
        PutU64(r, e.lastWrite);
        // recordedSize alters the field only; the encrypted bytes still come from the true
        // contents.
        const uint64_t fileSize = e.recordedSize.value_or(e.contents.size());
        PutU32(r, static_cast<uint32_t>(fileSize >> 32));
        PutU32(r, static_cast<uint32_t>(fileSize));
        return r;
    }

    std::vector<uint8_t> Build() const {
        const auto passwordKey = Md5(password.data(), password.size());
        // Wrapped key: the 16-byte data key and its MD5, 32 bytes, ECB under MD5(password).
        std::vector<uint8_t> wrapPlain(dataKey.begin(), dataKey.end());
        const auto keyDigest = Md5(dataKey.data(), dataKey.size());
        wrapPlain.insert(wrapPlain.end(), keyDigest.begin(), keyDigest.end());
        const std::vector<uint8_t> wrapped = Aes(true, CipherId::kEcb, passwordKey.data(), wrapPlain);

        std::vector<uint8_t> directory;
        auto add = [&](const BuiltChunk& c) {
            const auto bytes = ChunkBytes(c);
            directory.insert(directory.end(), bytes.begin(), bytes.end());
        };
        // The comment chunk is always written; empty, it is 6 bytes, which puts the data area at
        // 140.
        add({0x13, std::vector<uint8_t>(comment.begin(), comment.end())});
        if (writeCipherChunk) {
            std::vector<uint8_t> p;
            PutU32(p, keyLengthField);
            PutU32(p, blockLengthField);
            PutU32(p, algorithmField);
            PutU32(p, modeField);
            p.insert(p.end(), wrapped.begin(), wrapped.end());
            add({0x10, p});
        }
        for (const BuiltChunk& c : chunksAfterCipher) add(c);
        // Remembered so the descriptor can later overwrite this chunk's payload in place.
        const size_t entryChunkAt = directory.size();
        // A zero placeholder now, so areaOffset already counts the descriptor chunk.
        if (writeEntryChunk) add({0x12, std::vector<uint8_t>(descriptorPayloadSize)});
        add({0xFFFF, {}});
        directory.insert(directory.end(), bytesAfterEnd.begin(), bytesAfterEnd.end());

        // 16 magic + 4 version. With a 7-byte comment: 20 + 13 + 54 + 54 + 6 = 147.
        const uint64_t areaOffset = 20 + directory.size();
        uint64_t indexLen = 0;
        // Nominal sizes, ignoring recordSizeDelta, which match the bytes Record actually emits.
        for (const BuiltEntry& e : entries) indexLen += (e.folder ? 22 : 66) + e.name.size();
        std::vector<uint8_t> index;
        // Contents begin after the padded index: one 71-byte record pads to 80.
        uint64_t offset = areaOffset + Round16(indexLen);
        std::vector<uint8_t> contents;
        for (const BuiltEntry& e : entries) {
            const auto r = Record(e, offset);
            index.insert(index.end(), r.begin(), r.end());
            // Folders and empty files take no space, so offset only advances for files with
            // contents.
            if (!e.folder && !e.contents.empty()) {
                std::vector<uint8_t> plain(e.contents.begin(), e.contents.end());
                plain.resize(Round16(plain.size()), 0);
                const auto cipher = Aes(true, CipherId::kCbc, dataKey.data(), plain, EntryIv(e.id));
                contents.insert(contents.end(), cipher.begin(), cipher.end());
                offset += plain.size();
            }
        }
        // The whole index is zero-padded and encrypted as one CBC run.
        index.resize(Round16(index.size()), 0);
        const std::vector<uint8_t> encryptedIndex = Aes(true, CipherId::kCbc, dataKey.data(), index);

        if (writeEntryChunk) {
            std::vector<uint8_t> plain;
            PutU64(plain, dataAreaOffset.value_or(areaOffset));
            PutU64(plain, dataAreaLength.value_or(encryptedIndex.size() + contents.size()));
            PutU64(plain, indexLength.value_or(indexLen));
            // The digest covers the three 64-bit values, before any padding.
            auto digest = Md5(plain.data(), 24);
            // Flipping the low bit of the first digest byte keeps the layout but fails the check.
            if (corruptDescriptorDigest) digest[0] ^= 1;
            plain.insert(plain.end(), digest.begin(), digest.end());
            plain.resize(descriptorPayloadSize, 0);
            // Only whole blocks are encrypted; bytes beyond them keep the zero placeholder, and
            // with a size of 40 only the first 32 bytes are copied.
            const size_t whole = descriptorPayloadSize / 16 * 16;
            std::vector<uint8_t> head(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(whole));
            head = Aes(true, CipherId::kCbc, dataKey.data(), head);
            // The + 6 skips the chunk's size and type fields.
            std::copy(head.begin(), head.end(), directory.begin() + static_cast<std::ptrdiff_t>(entryChunkAt + 6));
        }

        std::vector<uint8_t> file(kMagic.begin(), kMagic.end());
        PutU32(file, version);
        file.insert(file.end(), directory.begin(), directory.end());
        file.insert(file.end(), encryptedIndex.begin(), encryptedIndex.end());
        file.insert(file.end(), contents.begin(), contents.end());
        return file;
    }
};

// A written container taken apart.
struct ParsedRecord {
    uint32_t size = 0;
    uint64_t id = 0, parentId = 0;
    uint8_t kind = 0;
    std::string name;
    uint64_t dataOffset = 0;
    // Offsets in it: attributes 0, creation 4, last access 12, last write 20, size high 28, size
    // low 32.
    std::vector<uint8_t> attributeBytes;  // 36 bytes, files only
    std::string contents;                 // decrypted, files only
    uint64_t Size() const { return (static_cast<uint64_t>(GetU32(attributeBytes, 28)) << 32) | GetU32(attributeBytes, 32); }
};

struct ParsedChunk {
    size_t offset;
    uint32_t size;
    uint16_t type;
    std::vector<uint8_t> payload;
};

struct ParsedContainer {
    uint32_t version = 0;
    std::vector<ParsedChunk> chunks;
    std::vector<uint8_t> dataKey;
    uint64_t dataAreaOffset = 0, dataAreaLength = 0, indexLength = 0;
    bool descriptorDigestOk = false;
    std::vector<uint8_t> descriptorPadding;
    std::vector<uint8_t> indexPadding;
    std::vector<ParsedRecord> records;
};

// Takes a container apart with the password; throws std::out_of_range when bytes are missing.
inline ParsedContainer ParseContainer(const std::vector<uint8_t>& file, const std::string& password) {
    ParsedContainer parsed;
    // The version follows the 16-byte signature; the directory starts at 20.
    parsed.version = GetU32(file, 16);
    size_t at = 20;
    for (;;) {
        // Reads size and type little-endian; only a type 0xFFFF chunk stops the loop.
        ParsedChunk chunk{at, GetU32(file, at), static_cast<uint16_t>(file.at(at + 4) | (file.at(at + 5) << 8)), {}};
        chunk.payload.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 6), file.begin() + static_cast<std::ptrdiff_t>(at + chunk.size));
        at += chunk.size;
        parsed.chunks.push_back(chunk);
        if (chunk.type == 0xFFFF) break;
    }
    const auto passwordKey = Md5(password.data(), password.size());
    std::vector<uint8_t> cipherPayload, entryPayload;
    // A later chunk of the same type replaces an earlier one.
    for (const ParsedChunk& c : parsed.chunks) {
        if (c.type == 0x10) cipherPayload = c.payload;
        if (c.type == 0x12) entryPayload = c.payload;
    }
    // Skips the four 32-bit parameter fields; the rest is the wrapped key.
    const std::vector<uint8_t> wrapped(cipherPayload.begin() + 16, cipherPayload.end());
    const std::vector<uint8_t> unwrapped = Aes(false, CipherId::kEcb, passwordKey.data(), wrapped);
    parsed.dataKey.assign(unwrapped.begin(), unwrapped.begin() + 16);
    const auto keyDigest = Md5(parsed.dataKey.data(), 16);
    // On a mismatch only version, chunks and dataKey are set; descriptor values and records stay
    // empty.
    if (!std::equal(keyDigest.begin(), keyDigest.end(), unwrapped.begin() + 16)) return parsed;  // wrong password

    const std::vector<uint8_t> descriptor = Aes(false, CipherId::kCbc, parsed.dataKey.data(), entryPayload);
    parsed.dataAreaOffset = GetU64(descriptor, 0);
    parsed.dataAreaLength = GetU64(descriptor, 8);
    parsed.indexLength = GetU64(descriptor, 16);
    const auto digest = Md5(descriptor.data(), 24);
    parsed.descriptorDigestOk = std::equal(digest.begin(), digest.end(), descriptor.begin() + 24);
    // Whatever follows the 40 used bytes; 8 zeros for the default 48.
    parsed.descriptorPadding.assign(descriptor.begin() + 40, descriptor.end());

    // The index is read from the descriptor's dataAreaOffset, so a builder override moves where
    // the parser looks.
    const auto indexBegin = file.begin() + static_cast<std::ptrdiff_t>(parsed.dataAreaOffset);
    const std::vector<uint8_t> index = Aes(false, CipherId::kCbc, parsed.dataKey.data(),
                                           std::vector<uint8_t>(indexBegin, indexBegin + static_cast<std::ptrdiff_t>(Round16(parsed.indexLength))));
    parsed.indexPadding.assign(index.begin() + static_cast<std::ptrdiff_t>(parsed.indexLength), index.end());
    // Steps by each record's own size field, so recordSizeDelta is felt here.
    for (size_t r = 0; r < parsed.indexLength;) {
        ParsedRecord rec;
        rec.size = GetU32(index, r);
        rec.id = GetU64(index, r + 4);
        rec.parentId = GetU64(index, r + 12);
        rec.kind = index.at(r + 20);
        // Reads up to the first zero byte, which also fixes n for the offsets below.
        rec.name = std::string(reinterpret_cast<const char*>(&index.at(r + 21)));
        const size_t n = rec.name.size();
        // Only kind 0 is read as a file; any other kind keeps just the common fields.
        if (rec.kind == 0) {
            // 22 + n: after the 21-byte head, the name and its zero byte.
            rec.dataOffset = GetU64(index, r + 22 + n);
            rec.attributeBytes.assign(index.begin() + static_cast<std::ptrdiff_t>(r + 30 + n), index.begin() + static_cast<std::ptrdiff_t>(r + 66 + n));
            const uint64_t size = rec.Size();
            // A zero size reads no contents, so dataOffset is not followed.
            if (size != 0) {
                const auto begin = file.begin() + static_cast<std::ptrdiff_t>(rec.dataOffset);
                const std::vector<uint8_t> plain = Aes(false, CipherId::kCbc, parsed.dataKey.data(),
                                                       std::vector<uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(Round16(size))), EntryIv(rec.id));
                // The padded blocks are decrypted, then cut back to the recorded size.
                rec.contents.assign(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(size));
            }
        }
        parsed.records.push_back(rec);
        r += rec.size;
    }
    return parsed;
}

}  // namespace LegacyTest
