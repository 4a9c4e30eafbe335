#pragma once
// MD5 digest (RFC 1321).
#include <array>
#include <cstddef>
#include <cstdint>

class CMd5 {
public:
    void Init();
    // Adds `length` bytes (any length; long data need not be split by the caller).
    void Update(const void* data, size_t length);
    void Final();
    // Copies the 16-byte digest; false when outSize is below 16.
    bool GetDigest(uint8_t* out, size_t outSize) const;

    // One-shot digest of a buffer.
    static std::array<uint8_t, 16> Digest(const void* data, size_t length);

private:
    void Transform(const uint8_t block[64]);

    uint32_t m_count[2] = {0, 0};  // bit count, low word first
    uint32_t m_state[4] = {0, 0, 0, 0};
    uint8_t m_buffer[64] = {};
    uint8_t m_digest[16] = {};
};
