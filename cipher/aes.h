#pragma once
// AES (FIPS-197) with 16-byte blocks and 16-, 24- or 32-byte keys. Two implementations give
// identical results: portable 32-bit table lookups, and the AES-NI instructions, chosen once
// per SetKey when the processor has them.
#include <cstddef>
#include <cstdint>

#include "cipher/block_cipher.h"

class CAesCipher : public CBlockCipher {
public:
    // Which implementation SetKey may choose. Automatic takes AES-NI when the processor has
    // it; the others exist so that tests and benchmarks can compare the two.
    enum class Path { Automatic, Portable, AesNi };

    explicit CAesCipher(Path path = Path::Automatic) : m_path(path) {}
    ~CAesCipher() override;

    int SetKey(const uint8_t* key, int keyLength, int blockLength) override;
    int EncryptBlock(const uint8_t* in, uint8_t* out) override;
    int DecryptBlock(const uint8_t* in, uint8_t* out) override;

    void EncryptEcb(const uint8_t* in, uint8_t* out, size_t blocks) override;
    void DecryptEcb(const uint8_t* in, uint8_t* out, size_t blocks) override;
    void EncryptCbc(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) override;
    void DecryptCbc(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) override;

    // True after a SetKey that chose the AES-NI instructions.
    bool UsesAesNi() const { return m_useAesNi; }
    static bool ProcessorHasAesNi();

    // One key schedule. Round-key words hold four state bytes with the first byte in the
    // low bits, so that on a little-endian machine the words of a round lie in memory as
    // the 16 bytes the AES-NI instructions load.
    struct Context {
        alignas(16) uint32_t roundKeys[64];
        int32_t rounds;
        uint8_t flags;  // block length, plus bit 0 (encryption) or bit 1 (decryption) when ready
    };
    static constexpr uint8_t kEncryptReady = 1;
    static constexpr uint8_t kDecryptReady = 2;

private:
    void RequireEncryptReady() const;
    void RequireDecryptReady() const;

    Path m_path;
    bool m_useAesNi = false;
    Context m_encrypt = {};
    Context m_decrypt = {};
};
