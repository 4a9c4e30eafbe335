/*
 * Appends little-endian integers, raw bytes and zeros to a caller-owned vector. Each write grows
 * the vector first and then stores into the new tail.
 */
#pragma once
// Little-endian appending to a byte vector owned by the caller.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace SLTDLibV2 {

inline void StoreLittleEndian16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreLittleEndian32(uint8_t* p, uint32_t v) {
    // Byte i holds bits 8i to 8i+7, so 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void StoreLittleEndian64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : m_out(out) {}

    void WriteU16(uint16_t v) { StoreLittleEndian16(Grow(2), v); }
    void WriteU32(uint32_t v) { StoreLittleEndian32(Grow(4), v); }
    void WriteU64(uint64_t v) { StoreLittleEndian64(Grow(8), v); }
    void WriteBytes(const void* data, size_t count) {
        // An empty vector's data() may be null, and memcpy with a null pointer is undefined even
        // for zero bytes; the size check avoids that call.
        if (count != 0) std::memcpy(Grow(count), data, count);
    }
    void WriteZeros(size_t count) { m_out.resize(m_out.size() + count, 0); }

    size_t Size() const { return m_out.size(); }

private:
    // The returned pointer is valid only until the next write, because resize may reallocate.
    uint8_t* Grow(size_t count) {
        m_out.resize(m_out.size() + count);
        return m_out.data() + m_out.size() - count;
    }

    // The caller's vector must outlive the writer.
    std::vector<uint8_t>& m_out;
};

}  // namespace SLTDLibV2
