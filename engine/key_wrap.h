#pragma once
// Wrapping the data key R for storage: AES-ECB, under a wrapping key, of R, MD5(R) and zero
// padding to a multiple of 16 bytes. The MD5 tells a right wrapping key from a wrong one.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cipher/secure_buffer.h"

namespace SLTDLibV2 {

// The password key: MD5 of the password's UTF-16LE code units (no terminator), 16 bytes.
SecureBuffer PasswordKey(std::u16string_view password);

// Wraps dataKey under wrappingKey. The wrapping key's length is given to AES as it is: a
// password or identity key has 16 bytes; an identity code of another length that AES does
// not accept raises the cipher layer's key-length error (3).
std::vector<uint8_t> WrapDataKey(std::span<const uint8_t> dataKey, std::span<const uint8_t> wrappingKey);

// The data key of keyLength bytes, or nothing when the wrapped key is empty or not a
// multiple of 16 bytes, when the plaintext is shorter than keyLength + 16 bytes, when
// keyLength is 0, or when the MD5 does not match (a wrong wrapping key). A failed unwrap is
// an expected outcome, not an error.
std::optional<SecureBuffer> UnwrapDataKey(std::span<const uint8_t> wrapped, uint32_t keyLength,
                                          std::span<const uint8_t> wrappingKey);

}  // namespace SLTDLibV2
