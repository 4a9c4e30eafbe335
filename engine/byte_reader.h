#pragma once
// Little-endian reading from a memory buffer. Every read first checks the bytes left and
// throws the format error when the buffer is too short, so parsers of untrusted container
// bytes never read past their input.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/oz_file_error.h"
#include "engine/format_error.h"

namespace SLTDLibV2 {

// Unchecked little-endian loads for callers that have already checked the length.
inline uint16_t LoadLittleEndian16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadLittleEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t LoadLittleEndian64(const uint8_t* p) {
    return static_cast<uint64_t>(LoadLittleEndian32(p)) | (static_cast<uint64_t>(LoadLittleEndian32(p + 4)) << 32);
}

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_size - m_position; }

    uint16_t ReadU16() { return LoadLittleEndian16(Take(2)); }
    uint32_t ReadU32() { return LoadLittleEndian32(Take(4)); }
    uint64_t ReadU64() { return LoadLittleEndian64(Take(8)); }
    void ReadBytes(void* out, size_t count) { std::memcpy(out, Take(count), count); }
    void Skip(size_t count) { Take(count); }

    // The next count bytes in place; the position moves past them.
    const uint8_t* Take(size_t count) {
        if (count > Remaining()) ThrowFormatError(FormatReason::kTruncated);
        const uint8_t* p = m_data + m_position;
        m_position += count;
        return p;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

}  // namespace SLTDLibV2
