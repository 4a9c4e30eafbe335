/*
 * Makes the random data key R of a new container and wraps it under the password key and under
 * each identity code, returning one key chunk per wrap together with R. The first wrap made
 * decides R: NewWrappedKey wraps a fresh key and returns what unwrapping gives back, and every
 * later wrap in MakeKeyChunks wraps that recovered key. The overloads without a RandomSource use
 * Platform::FillSecureRandom.
 */
#include "engine/data_key.h"

#include <cstdint>
#include <span>

#include "engine/cipher_chunk.h"
#include "engine/container_format.h"
#include "engine/key_wrap.h"
#include "engine/oz_file_error.h"
#include "platform/secure_random.h"
#include "engine/format_error.h"

namespace SLTDLibV2 {
namespace {

// Wraps a fresh key under wrappingKey and takes R back out of the wrapped form.
SecureBuffer NewWrappedKey(size_t length, std::span<const uint8_t> wrappingKey, RandomSource source,
                           std::vector<uint8_t>& wrapped) {
    const SecureBuffer fresh = NewDataKey(length, source);
    wrapped = WrapDataKey(fresh, wrappingKey);
    // The key handed back is the unwrapped one, not the fresh one; if unwrapping yields nothing,
    // no key is made and the key-making format error is raised.
    std::optional<SecureBuffer> unwrapped = UnwrapDataKey(wrapped, static_cast<uint32_t>(length), wrappingKey);
    if (!unwrapped) ThrowFormatError(FormatReason::kKeyMaking);
    return std::move(*unwrapped);
}

Chunk KeyChunk(uint16_t type, const CipherParameters& cipher, std::vector<uint8_t> wrapped) {
    CipherChunk chunk;
    // Copies only the CipherParameters part of the chunk; wrappedKey is set on the next line.
    static_cast<CipherParameters&>(chunk) = cipher;
    chunk.wrappedKey = std::move(wrapped);
    return MakeCipherChunk(type, chunk);
}

}  // namespace

SecureBuffer NewDataKey(size_t length, RandomSource source) {
    SecureBuffer key(length);
    // A zero length is refused like a failing source, so a returned key is never empty;
    // MakeKeyChunks relies on empty() meaning no key has been made yet.
    if (length == 0 || !source(key.data(), key.size())) ThrowFormatError(FormatReason::kKeyMaking);
    return key;
}

SecureBuffer NewDataKey(size_t length) { return NewDataKey(length, &Platform::FillSecureRandom); }

KeyChunks MakeKeyChunks(const CJobRecord& job, const CipherParameters& cipher, RandomSource source) {
    using namespace ContainerFormat;
    KeyChunks result;
    // The password slot comes first, so when there is one its wrap decides R and the identity
    // codes then wrap that R.
    if (!job.m_password.empty()) {
        const SecureBuffer passwordKey = PasswordKey(job.m_password);
        std::vector<uint8_t> wrapped;
        result.dataKey = NewWrappedKey(cipher.keyLength, passwordKey, source, wrapped);
        result.chunks.push_back(KeyChunk(ChunkType::kCipher, cipher, std::move(wrapped)));
    }
    for (const std::vector<uint8_t>& code : job.m_identityCodes) {
        std::vector<uint8_t> wrapped;
        // Only the first identity code of a job without a password makes R.
        if (result.dataKey.empty()) {
            result.dataKey = NewWrappedKey(cipher.keyLength, code, source, wrapped);
        } else {
            wrapped = WrapDataKey(result.dataKey, code);
        }
        result.chunks.push_back(KeyChunk(ChunkType::kIdentityCipher, cipher, std::move(wrapped)));
    }
    // Neither a password nor any identity code: no chunk could open the container.
    if (result.dataKey.empty()) ThrowFormatError(FormatReason::kNoKeySlot);
    return result;
}

KeyChunks MakeKeyChunks(const CJobRecord& job, const CipherParameters& cipher) {
    return MakeKeyChunks(job, cipher, &Platform::FillSecureRandom);
}

}  // namespace SLTDLibV2
