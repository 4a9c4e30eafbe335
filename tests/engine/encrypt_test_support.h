/*
 * Tests build a JobPlan, and JobRunner turns it into a command line with Command, runs it, and
 * gathers the returned value, the last result pair and text, and every notification. Inspect or
 * InspectWithPassword then reads the written file into a Container, which ExpectSoundLayout and
 * Contents check. Inspect must come first, because Contents and StoredBytes rely on the key,
 * cipher ids, block length and compression flag it fills in. Every integer in the container is
 * read little-endian through Le.
 */
#pragma once
// Fixtures for the encryption-pipeline tests: files on disk, jobs run through RunJob with a
// recording notify callback, and an inspector that takes a written container apart byte by
// byte (directory, key unwrapping, descriptor, index, contents) with the cipher objects
// used directly, so the layout is checked against the format's rules and not only through
// the engine's own reader.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cipher/create_crypter.h"
#include "cipher/crypter.h"
#include "cipher/md5.h"
#include "platform/attribute_data.h"
#include "engine/dos_time.h"
#include "engine/engine_api.h"
#include "engine/job_notifier.h"
#include "engine/progress_records.h"
#include "support/temp_folder.h"

namespace EncryptTest {

using Bytes = std::vector<uint8_t>;
using TestSupport::TempFolder;

// ---- files -------------------------------------------------------------------------------

inline void WriteFile(const std::u16string& path, const Bytes& bytes) {
    // Truncates any existing file; a failed open or write is not reported.
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::u16string& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    // Reads the whole file; a missing file gives an empty vector because the stream fails at once.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::u16string& path) { return TestSupport::Exists(path); }

inline void MakeFolder(const std::u16string& path) { std::filesystem::create_directories(std::filesystem::path(path)); }

// The names in a folder (not recursive).
inline std::vector<std::u16string> FolderNames(const std::u16string& folder) {
    std::vector<std::u16string> names;
    // Throws std::filesystem::filesystem_error if the folder cannot be opened.
    for (const auto& item : std::filesystem::directory_iterator(std::filesystem::path(folder))) {
        names.push_back(item.path().filename().u16string());
    }
    // Sorted, so tests can compare against a fixed vector.
    std::sort(names.begin(), names.end());
    return names;
}

// Bytes that differ from file to file and from position to position.
inline Bytes Pattern(size_t size, uint32_t seed) {
    Bytes out(size);
    // Mixes the seed first so nearby seeds start far apart, then each byte takes bits 23 to 30 of
    // the next multiply-add state; the same size and seed always give the same bytes.
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        out[i] = static_cast<uint8_t>(x >> 23);
    }
    return out;
}

// A null pointer becomes an empty string, for record fields that may be absent.
inline std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// Builds decimal digits most significant first; zero gives 0 because the loop body runs once.
inline std::u16string Number(uint64_t n) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
    } while (n != 0);
    return digits;
}

// Upper-case hex, two digits per byte, high nibble first: 0x3A gives 3A.
inline std::u16string Hex(const Bytes& bytes) {
    std::u16string out;
    for (uint8_t b : bytes) {
        out += u"0123456789ABCDEF"[b >> 4];
        out += u"0123456789ABCDEF"[b & 15];
    }
    return out;
}

// ---- jobs --------------------------------------------------------------------------------

struct CipherChoice {
    const char16_t* name;  // as the command names it
    int algorithmId;
    int keyLength;
    int blockLength;
};

// The cipher every plan starts with: algorithm id 2, a 16-byte key and a 16-byte block.
inline constexpr CipherChoice kAes16{u"AES", 2, 16, 16};

struct JobPlan {
    std::u16string container;
    std::vector<std::u16string> inputs;
    // An empty password leaves the -p switch out of the command.
    std::u16string password = u"pass word";
    std::u16string comment;
    // Each code becomes its own -u switch in hex.
    std::vector<Bytes> identityCodes;
    CipherChoice cipher = kAes16;
    bool compress = false;
};

// A path or value as the application quotes it: enclosed in quotes, inner quotes doubled.
inline std::u16string Quote(const std::u16string& text) {
    // For example, a"b becomes "a""b" once the outer quotes are added.
    std::u16string out = u"\"";
    for (char16_t c : text) {
        out += c;
        if (c == u'"') out += u'"';
    }
    return out + u"\"";
}

// Switch order is fixed: cipher, key and block length, compression, password, comment, identity
// codes, then the quoted container and each quoted input. A default plan starts a -etAES -ekl16
// -ebl16 -p"pass word".
inline std::u16string Command(const JobPlan& plan) {
    std::u16string command = u"a -et";
    command.append(plan.cipher.name).append(u" -ekl").append(Number(plan.cipher.keyLength));
    command.append(u" -ebl").append(Number(plan.cipher.blockLength));
    if (plan.compress) command.append(u" -eComp");
    if (!plan.password.empty()) command.append(u" -p").append(Quote(plan.password));
    if (!plan.comment.empty()) command.append(u" -c").append(Quote(plan.comment));
    for (const Bytes& code : plan.identityCodes) command.append(u" -u").append(Hex(code));
    command.append(u" ").append(Quote(plan.container));
    for (const std::u16string& input : plan.inputs) command.append(u" ").append(Quote(input));
    return command;
}

// A copy of one notification as it was delivered.
struct Note {
    uint32_t message = 0;
    uint32_t type = 0;
    std::u16string containerPath;
    std::u16string itemPath;
    uint64_t totalBytes = 0;
    uint64_t bytesDone = 0;
    uint64_t itemSize = 0;
    uint64_t itemBytesDone = 0;
    int32_t success = -1;  // job end only
    uint32_t warning = 0;  // item warnings only
};

// returned is the value RunJob gave back; kind and code hold the last result pair and stay -1 if
// it is not written; notes keep delivery order.
struct JobOutcome {
    int32_t returned = 0;
    int32_t kind = -1;
    int32_t code = -1;
    std::u16string text;
    std::vector<Note> notes;

    // Notification types in delivery order, for comparing whole sequences.
    std::vector<uint32_t> Types() const {
        std::vector<uint32_t> types;
        for (const Note& n : notes) types.push_back(n.type);
        return types;
    }
};

// The message number registered with SetNotifyCallback for every run.
inline constexpr uint32_t kMessage = 0x8002;

// Runs a job through RunJob with a recording callback. `answers` gives the answer per
// notification type; `onNote` runs inside each notification (after it is recorded).
class JobRunner {
public:
    // A notification type without an entry is answered with 0.
    std::map<uint32_t, intptr_t> answers;
    std::function<void(const Note&)> onNote;
    // Runs through RunJobKeepingExisting instead of RunJob.
    bool keepExisting = false;

    JobOutcome Run(const std::u16string& command) {
        // Clears the previous run's outcome, because the callback appends to m_outcome.
        m_outcome = JobOutcome{};
        // The first progress notification of the job is then due whatever ran before.
        SLTDLibV2::ProgressThrottle::Encrypt().MarkSent(0);
        // The callback context is this runner, so the object must stay alive while the job runs.
        SLTDLibV2::SetNotifyCallback(&Callback, this, kMessage);
        m_outcome.returned =
            keepExisting ? SLTDLibV2::RunJobKeepingExisting(command.c_str()) : SLTDLibV2::RunJob(command.c_str());
        SLTDLibV2::ClearNotifyWindow();
        int32_t pair[2] = {-1, -1};
        SLTDLibV2::GetLastResult(pair);
        m_outcome.kind = pair[0];
        m_outcome.code = pair[1];
        // Sizes the buffer from a query without a buffer, taking the value as bytes and halving it
        // to UTF-16 units; after filling, the last unit is dropped as the terminator.
        std::u16string text(SLTDLibV2::GetLastResultText(nullptr, 0) / 2, u'\0');
        if (!text.empty()) {
            SLTDLibV2::GetLastResultText(text.data(), static_cast<uint32_t>(text.size() * 2));
            text.pop_back();
        }
        m_outcome.text = text;
        return m_outcome;
    }
    JobOutcome Run(const JobPlan& plan) { return Run(Command(plan)); }

private:
    // Decodes lParam by notification type: job end and item warning have their own records, and
    // every other type is read as an encrypt progress record. The note is stored before onNote
    // runs, so onNote already finds it in notes.
    static intptr_t Callback(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        using namespace SLTDLibV2;
        auto* self = static_cast<JobRunner*>(context);
        Note note;
        note.message = message;
        note.type = static_cast<uint32_t>(wParam);
        if (note.type == Notify::kEncryptEnd) {
            const auto* r = reinterpret_cast<const JobEndRecord*>(lParam);
            note.success = r->success;
            note.containerPath = Text(r->containerPath);
        } else if (note.type == Notify::kItemWarning) {
            const auto* r = reinterpret_cast<const ItemWarningRecord*>(lParam);
            note.containerPath = Text(r->containerPath);
            note.itemPath = Text(r->itemPath);
            note.warning = static_cast<uint32_t>(r->warning);
        } else {
            const auto* r = reinterpret_cast<const EncryptProgressRecord*>(lParam);
            note.containerPath = Text(r->containerPath);
            note.itemPath = Text(r->itemPath);
            note.totalBytes = r->totalBytes;
            note.bytesDone = r->bytesDone;
            note.itemSize = r->itemSize;
            note.itemBytesDone = r->itemBytesDone;
        }
        self->m_outcome.notes.push_back(note);
        if (self->onNote) self->onNote(note);
        const auto answer = self->answers.find(note.type);
        // This value is the answer handed back to the engine for the notification.
        return answer == self->answers.end() ? 0 : answer->second;
    }

    JobOutcome m_outcome;
};

// ---- ciphers, straight from the cipher objects ----------------------------------------------

inline Bytes Decrypt(int algorithmId, int modeId, const Bytes& key, int blockLength, const Bytes& iv, Bytes data) {
    // Builds a cipher object for the algorithm and mode, expects SetKey to return 0, sets the IV
    // only when one is given, and decrypts in place; data is taken by value, so the caller's
    // buffer is untouched.
    CCrypter crypter;
    SLTDLibV2::CreateCrypter(algorithmId, modeId, crypter);
    EXPECT_EQ(crypter.SetKey(key.data(), static_cast<int>(key.size()), blockLength), 0);
    if (!iv.empty()) crypter.SetIV(iv.data(), static_cast<int>(iv.size()));
    crypter.Decrypt(data.data(), data.data(), data.size(), 1);
    return data;
}

inline Bytes Md5(const uint8_t* data, size_t size) {
    const auto digest = CMd5::Digest(data, size);
    return Bytes(digest.begin(), digest.end());
}

// Takes the password as UTF-16 little-endian bytes with no terminator and hashes them: ab hashes
// the four bytes 61 00 62 00.
inline Bytes PasswordKeyOf(const std::u16string& password) {
    Bytes units;
    for (char16_t c : password) {
        units.push_back(static_cast<uint8_t>(c));
        units.push_back(static_cast<uint8_t>(c >> 8));
    }
    return Md5(units.data(), units.size());
}

// R from a wrapped key: AES-ECB under the wrapping key, then R, MD5(R), zero padding.
inline std::optional<Bytes> Unwrap(const Bytes& wrapped, size_t keyLength, const Bytes& wrappingKey) {
    // The plaintext must be exactly the key, its digest and zero padding, rounded up to 16: a
    // 16-byte key gives (16+16+15)/16*16 = 32 bytes, and a 32-byte key gives 48. Any other length,
    // a wrong digest or a non-zero padding byte means the wrapping key did not fit, and nullopt is
    // returned.
    const Bytes plain = Decrypt(CipherId::kAes, CipherId::kEcb, wrappingKey, 16, {}, wrapped);
    if (plain.size() != (keyLength + 16 + 15) / 16 * 16) return std::nullopt;
    const Bytes key(plain.begin(), plain.begin() + static_cast<ptrdiff_t>(keyLength));
    if (Md5(key.data(), key.size()) != Bytes(plain.begin() + static_cast<ptrdiff_t>(keyLength),
                                               plain.begin() + static_cast<ptrdiff_t>(keyLength + 16))) {
        return std::nullopt;
    }
    for (size_t i = keyLength + 16; i < plain.size(); ++i) {
        if (plain[i] != 0) return std::nullopt;
    }
    return key;
}

// ---- the container taken apart ------------------------------------------------------------

inline uint64_t Le(const Bytes& in, size_t offset, int width) {
    // Reads width bytes at offset, low byte first; in.at throws std::out_of_range past the end, so
    // a truncated container stops the parse.
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<uint64_t>(in.at(offset + i)) << (8 * i);
    return value;
}

// Returns the smallest multiple of block not below n, so RoundUp(40, 16) = 48; block must not be
// zero.
inline uint64_t RoundUp(uint64_t n, uint64_t block) { return (n + block - 1) / block * block; }

struct RawChunk {
    uint16_t type = 0;
    Bytes payload;
    // A chunk header is a 4-byte size and a 2-byte type, so the stored size is the payload plus 6.
    uint64_t Size() const { return payload.size() + 6; }
};

struct Record {
    uint64_t recordSize = 0;
    uint64_t id = 0;
    uint64_t parentId = 0;
    uint64_t dataOffset = 0;
    std::u16string name;
    uint64_t size = 0;
    uint16_t dos[6] = {};  // creation date, time, access date, time, write date, time
    uint32_t attributes = 0;
    uint32_t reserved = 0;
    // Each optional is set only when its sub-record appears in the record.
    std::optional<SLTDLibV2::AttributeData> attributeData;
    std::optional<uint64_t> storedLength;
    std::optional<uint32_t> permissions;  // POSIX writers only
    std::vector<uint16_t> subRecordTypes;
};

struct Container {
    Bytes file;
    std::vector<RawChunk> chunks;
    uint64_t directoryEnd = 0;  // 20 + all chunk sizes
    // Copied from the key chunk that unwrapped.
    uint32_t keyLength = 0, blockLength = 0, algorithmId = 0, modeId = 0;
    Bytes dataKey;
    bool compressed = false;
    // The three descriptor values: A is where the index begins, B is the length from A to the end
    // of the file, and C is the unpadded index length.
    uint64_t A = 0, B = 0, C = 0;
    std::vector<Record> records;

    std::vector<uint16_t> ChunkTypes() const {
        std::vector<uint16_t> types;
        for (const RawChunk& c : chunks) types.push_back(c.type);
        return types;
    }
    // Returns the first record with exactly this name; when none matches it throws, which fails
    // the calling test.
    const Record& Named(const std::u16string& name) const {
        for (const Record& r : records) {
            if (r.name == name) return r;
        }
        throw std::runtime_error("no record of that name");
    }
};

// A record is a 4-byte size followed by sub-records, each with a 4-byte size and a 2-byte type.
// Parsing stops after the 0xFFFF sub-record or at a size below 6, and the sizes must add up to the
// record size. Unknown types are skipped by their size.
inline Record ParseRecord(const Bytes& index, size_t at) {
    Record r;
    r.recordSize = Le(index, at, 4);
    size_t p = at + 4;
    const size_t end = at + static_cast<size_t>(r.recordSize);
    for (;;) {
        const size_t size = static_cast<size_t>(Le(index, p, 4));
        const auto type = static_cast<uint16_t>(Le(index, p + 4, 2));
        r.subRecordTypes.push_back(type);
        const size_t payload = p + 6;
        // Name sub-record: id, parent id, data offset, name length in bytes, the UTF-16 name, then
        // size, six DOS date and time words, attributes and a reserved word. Its fixed part is 62
        // bytes, so a 10-byte name gives 72.
        if (type == 0x1101) {
            r.id = Le(index, payload, 8);
            r.parentId = Le(index, payload + 8, 8);
            r.dataOffset = Le(index, payload + 16, 8);
            const size_t nameBytes = static_cast<size_t>(Le(index, payload + 24, 4));
            EXPECT_EQ(size, 62 + nameBytes);
            for (size_t i = 0; i < nameBytes; i += 2) r.name += static_cast<char16_t>(Le(index, payload + 28 + i, 2));
            const size_t after = payload + 28 + nameBytes;
            r.size = Le(index, after, 8);
            for (int i = 0; i < 6; ++i) r.dos[i] = static_cast<uint16_t>(Le(index, after + 8 + 2 * i, 2));
            r.attributes = static_cast<uint32_t>(Le(index, after + 20, 4));
            r.reserved = static_cast<uint32_t>(Le(index, after + 24, 4));
        } else if (type == 0x1102) {
            EXPECT_EQ(size, 42u);
            SLTDLibV2::AttributeData data;
            // Copies 36 bytes straight into the struct, so its layout must match the stored bytes.
            std::memcpy(&data, &index.at(payload), 36);
            r.attributeData = data;
        } else if (type == 0x1103) {
            EXPECT_EQ(size, 14u);
            r.storedLength = Le(index, payload, 8);
        } else if (type == 0x1180) {
            EXPECT_EQ(size, 10u);
            r.permissions = static_cast<uint32_t>(Le(index, payload, 4));
        }
        p += size;
        // p advances before the check, so it stands at the record end for the final comparison.
        if (type == 0xFFFF || size < 6) break;
    }
    EXPECT_EQ(p, end) << "sub-record sizes must add up to the record size";
    return r;
}

// Takes the container at path apart, opening it with the first key chunk that unwraps
// under wrappingKey.
inline Container Inspect(const std::u16string& path, const Bytes& wrappingKey) {
    Container c;
    c.file = ReadFile(path);
    const Bytes magic = {'O', 'r', 'm', 'a', 'z', ' ', 'V', 'a', 'u', 'l', 't', 'r', 'i', 'x', ' ', ' '};
    // The file must start with the 16-byte signature followed by a 4-byte version of 2.
    EXPECT_TRUE(c.file.size() >= 20 && std::equal(magic.begin(), magic.end(), c.file.begin()));
    EXPECT_EQ(Le(c.file, 16, 4), 2u);

    // Chunks follow the 20-byte header until the 0xFFFF end chunk, which is also kept in chunks.
    size_t at = 20;
    for (;;) {
        RawChunk chunk;
        const size_t size = static_cast<size_t>(Le(c.file, at, 4));
        chunk.type = static_cast<uint16_t>(Le(c.file, at + 4, 2));
        if (size < 6) throw std::runtime_error("chunk below 6 bytes");
        chunk.payload.assign(c.file.begin() + static_cast<ptrdiff_t>(at + 6), c.file.begin() + static_cast<ptrdiff_t>(at + size));
        c.chunks.push_back(chunk);
        at += size;
        if (chunk.type == 0xFFFF) break;
    }
    c.directoryEnd = at;

    // Chunks of type 0x10 and 0x15 carry keys: key length, block length, algorithm id and mode id
    // as four 4-byte fields, then the wrapped key. The first one that unwraps wins, so a container
    // with several key chunks opens under any of their wrapping keys.
    for (const RawChunk& chunk : c.chunks) {
        if (chunk.type != 0x10 && chunk.type != 0x15) continue;
        const uint32_t keyLength = static_cast<uint32_t>(Le(chunk.payload, 0, 4));
        const Bytes wrapped(chunk.payload.begin() + 16, chunk.payload.end());
        if (auto key = Unwrap(wrapped, keyLength, wrappingKey)) {
            c.keyLength = keyLength;
            c.blockLength = static_cast<uint32_t>(Le(chunk.payload, 4, 4));
            c.algorithmId = static_cast<uint32_t>(Le(chunk.payload, 8, 4));
            c.modeId = static_cast<uint32_t>(Le(chunk.payload, 12, 4));
            c.dataKey = *key;
            break;
        }
    }
    if (c.dataKey.empty()) throw std::runtime_error("no key chunk opens with that key");

    // The first chunk of type 0x12 or 0x14 holds the encrypted descriptor; type 0x14 marks
    // compressed contents.
    const auto entry = std::find_if(c.chunks.begin(), c.chunks.end(),
                                    [](const RawChunk& k) { return k.type == 0x12 || k.type == 0x14; });
    if (entry == c.chunks.end()) throw std::runtime_error("no entry chunk");
    c.compressed = entry->type == 0x14;
    // 40 descriptor bytes rounded up to the block, which is 48 for a 16-byte block.
    EXPECT_EQ(entry->payload.size(), RoundUp(40, c.blockLength));
    const Bytes descriptor = Decrypt(static_cast<int>(c.algorithmId), static_cast<int>(c.modeId), c.dataKey,
                                     static_cast<int>(c.blockLength), {}, entry->payload);
    // The descriptor holds A, B and C as 8-byte values, their MD5 at bytes 24 to 40, then zero
    // padding.
    EXPECT_EQ(Md5(descriptor.data(), 24), Bytes(descriptor.begin() + 24, descriptor.begin() + 40));
    for (size_t i = 40; i < descriptor.size(); ++i) EXPECT_EQ(descriptor[i], 0) << "descriptor padding";
    c.A = Le(descriptor, 0, 8);
    c.B = Le(descriptor, 8, 8);
    c.C = Le(descriptor, 16, 8);

    // The index is stored at A padded to the block, so C = 250 with 16-byte blocks takes 256
    // bytes.
    const uint64_t storedIndex = RoundUp(c.C, c.blockLength);
    if (c.A + storedIndex > c.file.size()) throw std::runtime_error("index beyond the file");
    const Bytes index = Decrypt(static_cast<int>(c.algorithmId), static_cast<int>(c.modeId), c.dataKey,
                                static_cast<int>(c.blockLength), {},
                                Bytes(c.file.begin() + static_cast<ptrdiff_t>(c.A),
                                      c.file.begin() + static_cast<ptrdiff_t>(c.A + storedIndex)));
    for (size_t i = c.C; i < index.size(); ++i) EXPECT_EQ(index[i], 0) << "index padding";
    // Records run back to back over C bytes; a record size below 4 would stop the loop from
    // advancing, so it throws.
    for (size_t p = 0; p < c.C;) {
        c.records.push_back(ParseRecord(index, p));
        if (c.records.back().recordSize < 4) throw std::runtime_error("record below 4 bytes");
        p += static_cast<size_t>(c.records.back().recordSize);
    }
    return c;
}

inline Container InspectWithPassword(const std::u16string& path, const std::u16string& password) {
    return Inspect(path, PasswordKeyOf(password));
}

// The bytes a record's contents take in the data area.
inline uint64_t StoredBytes(const Container& c, const Record& r) {
    // Uncompressed contents take their size rounded up to the block, and compressed ones take the
    // stored length rounded, where a missing 0x1103 sub-record counts as 0. A 100-byte file with
    // 16-byte blocks takes 112.
    return RoundUp(c.compressed ? r.storedLength.value_or(0) : r.size, c.blockLength);
}

// A record's contents decrypted (and inflated), checked for zero padding and, when
// compressed, for a zlib stream that ends exactly at the stored length.
inline Bytes Contents(const Container& c, const Record& r) {
    const uint64_t stored = StoredBytes(c, r);
    if (r.dataOffset + stored > c.file.size()) throw std::runtime_error("contents beyond the file");
    // The IV is a block of zeros with the record id in its first 8 bytes, low byte first, so id 3
    // gives 03 followed by zeros.
    Bytes iv(c.blockLength, 0);
    for (int i = 0; i < 8 && i < static_cast<int>(c.blockLength); ++i) iv[i] = static_cast<uint8_t>(r.id >> (8 * i));
    const Bytes plain = Decrypt(static_cast<int>(c.algorithmId), static_cast<int>(c.modeId), c.dataKey,
                                static_cast<int>(c.blockLength), iv,
                                Bytes(c.file.begin() + static_cast<ptrdiff_t>(r.dataOffset),
                                      c.file.begin() + static_cast<ptrdiff_t>(r.dataOffset + stored)));
    const uint64_t used = c.compressed ? r.storedLength.value_or(0) : r.size;
    for (size_t i = used; i < plain.size(); ++i) EXPECT_EQ(plain[i], 0) << "contents padding of " << r.id;
    // Empty compressed contents carry no stream, so they return empty without inflating.
    if (!c.compressed || used == 0) return Bytes(plain.begin(), plain.begin() + static_cast<ptrdiff_t>(used));

    // One byte beyond the recorded size lets a stream that inflates to more than that size show up
    // as a longer result instead of being cut to match.
    Bytes out(static_cast<size_t>(r.size) + 1);
    z_stream z{};
    EXPECT_EQ(inflateInit(&z), Z_OK);
    z.next_in = const_cast<uint8_t*>(plain.data());
    z.avail_in = static_cast<uInt>(used);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u) << "the stream ends exactly at its stored length";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

// Every rule of the layout that holds for any container: directory end = A; C = the
// record sizes summed; ids 1..n; parents before children and each folder's contents right
// after it; data offsets running from A + C rounded, folders and empty files carrying the
// running offset; B and the file length ending exactly with the last contents; name
// fields agreeing with the stored attribute data.
inline void ExpectSoundLayout(const Container& c) {
    // The index starts right after the directory, so A equals the end of the last chunk.
    EXPECT_EQ(c.A, c.directoryEnd);
    EXPECT_EQ(c.chunks.back().type, 0xFFFF);
    uint64_t sum = 0;
    for (const Record& r : c.records) {
        sum += r.recordSize;
        // Each record is 114 bytes plus the name's UTF-16 bytes: 4 for the record size, 62 for the
        // name sub-record, 42 for attribute data and 6 for the end sub-record. Compression adds a
        // 14-byte stored length and permissions add 10, so a.txt uncompressed gives 124.
        EXPECT_EQ(r.recordSize, (c.compressed ? 128u : 114u) + (r.permissions ? 10u : 0u) + 2 * r.name.size())
            << "record " << r.id;
        std::vector<uint16_t> types = {0x1101, 0x1102};
        if (c.compressed) types.push_back(0x1103);
        if (r.permissions) types.push_back(0x1180);
        types.push_back(0xFFFF);
        EXPECT_EQ(r.subRecordTypes, types);
    }
    EXPECT_EQ(c.C, sum);

    // subtreeEnd[id] is the last id seen so far inside that folder's subtree; slot 0 stands for no
    // parent and is never read.
    std::vector<uint64_t> subtreeEnd(c.records.size() + 1, 0);  // by id: last id inside it
    // Contents start right after the padded index.
    uint64_t offset = c.A + RoundUp(c.C, c.blockLength);
    for (size_t i = 0; i < c.records.size(); ++i) {
        const Record& r = c.records[i];
        EXPECT_EQ(r.id, i + 1);
        EXPECT_LT(r.parentId, r.id);
        EXPECT_EQ(r.dataOffset, offset) << "record " << r.id;
        EXPECT_EQ(r.reserved, 0u);
        ASSERT_TRUE(r.attributeData.has_value());
        const SLTDLibV2::AttributeData& data = *r.attributeData;
        // The stored attribute field is the attribute data's attributes masked with 0x37.
        EXPECT_EQ(r.attributes, data.attributes & 0x37u);
        EXPECT_EQ(r.size, data.Size());
        if (data.IsDirectory()) {
            EXPECT_EQ(r.size, 0u);
        }
        const SLTDLibV2::DosDateTime times[3] = {SLTDLibV2::ToDosDateTime(data.creation),
                                                 SLTDLibV2::ToDosDateTime(data.lastAccess),
                                                 SLTDLibV2::ToDosDateTime(data.lastWrite)};
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(r.dos[2 * t], times[t].date);
            EXPECT_EQ(r.dos[2 * t + 1], times[t].time);
        }
        // In a compressed container an empty item must carry a stored length of 0; a missing one
        // fails, because it defaults to 1 here.
        if (c.compressed && r.size == 0) {
            EXPECT_EQ(r.storedLength.value_or(1), 0u);
        }
        offset += StoredBytes(c, r);
        // Depth first: an item comes within its parent's subtree, which reaches to it.
        for (uint64_t p = r.parentId; p != 0; p = c.records[p - 1].parentId) {
            EXPECT_TRUE(subtreeEnd[p] == r.id - 1) << "record " << r.id << " is not right after folder " << p
                                                   << "'s earlier contents";
        }
        // Only then does the record extend each ancestor's subtree and start its own.
        for (uint64_t p = r.parentId; p != 0; p = c.records[p - 1].parentId) subtreeEnd[p] = r.id;
        subtreeEnd[r.id] = r.id;
    }
    // B counts from A to the end of the last contents, and nothing may follow them in the file.
    EXPECT_EQ(c.B, offset - c.A);
    EXPECT_EQ(c.file.size(), c.A + c.B);
}

}  // namespace EncryptTest
