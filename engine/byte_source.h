#pragma once
// Positioned reading from something container-shaped: a file in the pipelines and queries,
// a memory buffer in tests.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace SLTDLibV2 {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to count bytes at offset into buffer; returns the bytes read (fewer only at
    // the end of the source). Failures of the underlying file are thrown by the implementation.
    virtual size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t count) = 0;
};

// A source over bytes held in memory (not owned).
class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t count) override {
        if (offset >= m_bytes.size()) return 0;
        const size_t n = std::min<uint64_t>(count, m_bytes.size() - offset);
        std::memcpy(buffer, m_bytes.data() + offset, n);
        return n;
    }

private:
    const std::vector<uint8_t>& m_bytes;
};

}  // namespace SLTDLibV2
