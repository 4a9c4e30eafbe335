/*
 * Converts between bytes and hex text for the cipher tests, and makes reproducible data. FromHex
 * drops spaces and parses pairs of digits, throwing std::invalid_argument on an odd count or a
 * character that is not hex; ToHex writes two lower-case digits per byte; PseudoRandomBytes fills
 * bytes from a std::mt19937 seeded with the given seed.
 */
#pragma once
// Byte helpers for the cipher tests: hex literals, printable hex, reproducible data.
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes FromHex(std::string_view hex) {
    auto nibble = [](char c) -> uint8_t {
        if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
        if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
        throw std::invalid_argument("not a hex digit");
    };
    std::string digits;  // blanks between groups are allowed
    for (char c : hex) {
        if (c != ' ') digits += c;
    }
    if (digits.size() % 2 != 0) throw std::invalid_argument("odd number of hex digits");
    Bytes out;
    for (size_t i = 0; i < digits.size(); i += 2) {
        // The first digit of each pair is the high nibble: "a5" gives 0xa5.
        out.push_back(static_cast<uint8_t>(nibble(digits[i]) << 4 | nibble(digits[i + 1])));
    }
    return out;
}

inline std::string ToHex(const uint8_t* data, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

inline std::string ToHex(const Bytes& bytes) { return ToHex(bytes.data(), bytes.size()); }

// The same bytes on every run for a given seed.
inline Bytes PseudoRandomBytes(size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes out(size);
    // Each byte is the low 8 bits of one 32-bit generator output.
    for (auto& b : out) b = static_cast<uint8_t>(generator());
    return out;
}
