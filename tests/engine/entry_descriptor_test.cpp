/*
 * Checks how an entry descriptor of three 64-bit fields becomes an encrypted chunk payload. The
 * plaintext is the fields as 8-byte little-endian values, then their MD5, then zeros up to a whole
 * number of cipher blocks, all CBC-encrypted under a zero IV. That gives 40 content bytes, so 48
 * with 16-byte blocks and 40 with 8-byte blocks. The tests also check that decryption round-trips
 * and that tampering, a wrong key and bad lengths are rejected with the expected error kind.
 */
#include <gtest/gtest.h>

#include "cipher/create_crypter.h"
#include "cipher/md5.h"
#include "engine/container_format.h"
#include "engine/entry_descriptor.h"
#include "tests/engine/container_test_support.h"

using namespace SLTDLibV2;
using namespace ContainerTest;

namespace {

// payloadLength depends only on the block length: 24 bytes of fields plus 16 of digest, rounded up
// to a whole block.
struct CipherCase {
    const char* name;
    CipherParameters parameters;
    size_t payloadLength;
};

const CipherCase kCiphers[] = {
    {"AES-16", {16, 16, CipherId::kAes, CipherId::kCbc}, 48},
    {"AES-32", {32, 16, CipherId::kAes, CipherId::kCbc}, 48},
    {"Blowfish-16", {16, 8, CipherId::kBlowfish, CipherId::kCbc}, 40},
    {"Blowfish-56", {56, 8, CipherId::kBlowfish, CipherId::kCbc}, 40},
    {"Camellia-16", {16, 16, CipherId::kCamellia, CipherId::kCbc}, 48},
    {"Camellia-32", {32, 16, CipherId::kCamellia, CipherId::kCbc}, 48},
};

// Each field has different non-zero bytes, so a swapped field or a wrong byte order changes the
// payload.
const EntryDescriptor kDescriptor{0x0000001122334455ull, 0x0102030405060708ull, 0x00000000DEADBEEFull};

// The payload built by hand: A, B, C little-endian, MD5 of them, zeros, CBC under a zero IV.
Bytes ExpectedPayload(const EntryDescriptor& d, const CipherParameters& p, const Bytes& key, size_t length) {
    Bytes plain;
    Put(plain, d.dataAreaOffset, 8);
    Put(plain, d.dataAreaLength, 8);
    Put(plain, d.indexLength, 8);
    // The digest covers only the 24 field bytes, not the padding.
    const auto digest = CMd5::Digest(plain.data(), plain.size());
    plain.insert(plain.end(), digest.begin(), digest.end());
    // Pads with zeros, for example 40 content bytes up to 48 for a 16-byte block.
    plain.resize(length, 0);

    CCrypter crypter;
    // Builds the expected payload with its own crypter, independent of EncryptEntryDescriptor.
    SLTDLibV2::CreateCrypter(static_cast<int>(p.algorithmId), CipherId::kCbc, crypter);
    crypter.SetKey(key.data(), static_cast<int>(key.size()), static_cast<int>(p.blockLength));
    Bytes out(length);
    crypter.Encrypt(plain.data(), out.data(), length, 1);
    return out;
}

}  // namespace

TEST(EntryDescriptor, EncryptsTheLayoutAndRoundTripsForEveryCipher) {
    for (const CipherCase& c : kCiphers) {
        const Bytes key = Iota(c.parameters.keyLength, 0x55);
        EXPECT_EQ(EntryDescriptorSize(c.parameters.blockLength), c.payloadLength) << c.name;
        const Bytes payload = EncryptEntryDescriptor(kDescriptor, c.parameters, key);
        EXPECT_EQ(payload, ExpectedPayload(kDescriptor, c.parameters, key, c.payloadLength)) << c.name;
        EXPECT_EQ(DecryptEntryDescriptor(payload, c.parameters, key), kDescriptor) << c.name;

        const Chunk chunk = MakeEntryChunk(ContainerFormat::ChunkType::kCompressedEntry, kDescriptor, c.parameters, key);
        // A compressed-entry chunk has type 0x14, and its size is a 6-byte header plus the
        // payload.
        EXPECT_EQ(chunk.type, 0x14);
        EXPECT_EQ(chunk.payload, payload);
        EXPECT_EQ(chunk.Size(), 6 + c.payloadLength) << c.name;
    }
}

// Flipping one bit in any byte of any cipher's payload, or decrypting with a different key, must
// give the format error.
TEST(EntryDescriptor, EveryTamperedByteIsAFormatError) {
    for (const CipherCase& c : kCiphers) {
        const Bytes key = Iota(c.parameters.keyLength, 0x21);
        const Bytes payload = EncryptEntryDescriptor(kDescriptor, c.parameters, key);
        for (size_t i = 0; i < payload.size(); ++i) {
            Bytes tampered = payload;
            tampered[i] ^= 0x04;
            EXPECT_EQ(ThrownFileError([&] { DecryptEntryDescriptor(tampered, c.parameters, key); }), kFormatError)
                << c.name << " byte " << i;
        }
        const Bytes otherKey = Iota(c.parameters.keyLength, 0x22);
        EXPECT_EQ(ThrownFileError([&] { DecryptEntryDescriptor(payload, c.parameters, otherKey); }), kFormatError)
            << c.name << " wrong key";
    }
}

TEST(EntryDescriptor, PayloadLengthErrors) {
    for (const CipherCase& c : kCiphers) {
        const Bytes key = Iota(c.parameters.keyLength, 0x21);
        const Bytes payload = EncryptEntryDescriptor(kDescriptor, c.parameters, key);
        const size_t block = c.parameters.blockLength;

        // Not a whole number of blocks: the cipher layer's block-length error.
        for (size_t length : {payload.size() - 1, payload.size() + 1, size_t{1}, block + 3}) {
            const Bytes odd = Iota(length, 9);
            EXPECT_EQ(ThrownCipherError([&] { DecryptEntryDescriptor(odd, c.parameters, key); }), 4)
                << c.name << " length " << length;
        }
        // Whole blocks but shorter than the 40 bytes a descriptor needs: the format error.
        for (size_t length : {size_t{0}, block, size_t{32}}) {
            const Bytes shortPayload(payload.begin(), payload.begin() + length);
            EXPECT_EQ(ThrownFileError([&] { DecryptEntryDescriptor(shortPayload, c.parameters, key); }), kFormatError)
                << c.name << " length " << length;
        }
    }
}
