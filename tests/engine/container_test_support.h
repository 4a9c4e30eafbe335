#pragma once
// Helpers for the container-format tests: error capture and hand-built little-endian bytes.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "cipher/endecrypt_error.h"
#include "engine/oz_file_error.h"

namespace ContainerTest {

using Bytes = std::vector<uint8_t>;

// The value thrown under the error type E, or nothing when the operation returns. Errors
// of other types escape and fail the test.
template <typename E, typename Operation>
std::optional<int> Thrown(Operation operation) {
    try {
        operation();
    } catch (E e) {
        return static_cast<int>(e);
    }
    return std::nullopt;
}

template <typename Operation>
std::optional<int> ThrownFileError(Operation operation) {
    return Thrown<SLTDLibV2::UOZFile::_tagEroor>(operation);
}

template <typename Operation>
std::optional<int> ThrownCipherError(Operation operation) {
    return Thrown<SLTDLibV2::_tagENDECRYPTERROR>(operation);
}

inline constexpr int kFormatError = 0x2000;

// Appends value as `width` little-endian bytes.
inline void Put(Bytes& out, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void PutText(Bytes& out, const std::u16string& text) {
    for (char16_t c : text) Put(out, c, 2);
}

inline void Append(Bytes& out, const Bytes& more) {
    for (uint8_t b : more) out.push_back(b);
}

inline uint64_t Get(const Bytes& in, size_t offset, int width) {
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<uint64_t>(in.at(offset + i)) << (8 * i);
    return value;
}

inline Bytes Iota(size_t size, uint8_t first) {
    Bytes out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(first + i);
    return out;
}

}  // namespace ContainerTest
