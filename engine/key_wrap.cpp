/*
 * Derives the password key and wraps or unwraps a data key with AES in ECB mode. Wrapping encrypts
 * the key followed by its MD5, padded to a block multiple. Unwrapping decrypts, then recomputes
 * the MD5 over the first keyLength bytes and compares it with the stored one.
 */
#include "engine/key_wrap.h"

#include <climits>
#include <cstring>

#include "cipher/create_crypter.h"
#include "cipher/md5.h"
#include "engine/container_format.h"

namespace SLTDLibV2 {

using namespace ContainerFormat;

namespace {

// MD5 into out; the context, having seen secret bytes, is wiped.
void DigestInto(const uint8_t* data, size_t length, uint8_t* out) {
    CMd5 md5;
    md5.Init();
    md5.Update(data, length);
    md5.Final();
    md5.GetDigest(out, kDigestSize);
    SecureWipe(&md5, sizeof md5);
}

void SetUpWrapCrypter(CCrypter& crypter, std::span<const uint8_t> wrappingKey) {
    SLTDLibV2::CreateCrypter(CipherId::kAes, CipherId::kEcb, crypter);
    // The cipher takes an int length, so a longer span is clamped rather than turned negative.
    const int keyLength = wrappingKey.size() > INT_MAX ? INT_MAX : static_cast<int>(wrappingKey.size());
    crypter.SetKey(wrappingKey.data(), keyLength, static_cast<int>(kWrapBlockSize));
}

}  // namespace

SecureBuffer PasswordKey(std::u16string_view password) {
    SecureBuffer units(password.size() * 2);
    for (size_t i = 0; i < password.size(); ++i) {
        // Low byte first: each code unit becomes its UTF-16LE pair, e.g. u'A' gives 0x41, 0x00.
        units[2 * i] = static_cast<uint8_t>(password[i]);
        units[2 * i + 1] = static_cast<uint8_t>(password[i] >> 8);
    }
    SecureBuffer key(kDigestSize);
    DigestInto(units.data(), units.size(), key.data());
    return key;
}

std::vector<uint8_t> WrapDataKey(std::span<const uint8_t> dataKey, std::span<const uint8_t> wrappingKey) {
    // A 32-byte key plus the 16-byte digest is 48, already a block multiple; a 20-byte key gives
    // 36, rounded up to 48.
    SecureBuffer plain(RoundUpToBlock(dataKey.size() + kDigestSize, kWrapBlockSize));
    if (!dataKey.empty()) std::memcpy(plain.data(), dataKey.data(), dataKey.size());
    DigestInto(dataKey.data(), dataKey.size(), plain.data() + dataKey.size());

    CCrypter crypter;
    SetUpWrapCrypter(crypter, wrappingKey);
    std::vector<uint8_t> wrapped(plain.size());
    crypter.Encrypt(plain.data(), wrapped.data(), plain.size(), 1);
    return wrapped;
}

std::optional<SecureBuffer> UnwrapDataKey(std::span<const uint8_t> wrapped, uint32_t keyLength,
                                          std::span<const uint8_t> wrappingKey) {
    if (wrapped.empty() || wrapped.size() % kWrapBlockSize != 0) return std::nullopt;
    // Both checks come before decryption, so plain[keyLength + i] below stays inside the buffer;
    // widening to uint64_t keeps keyLength + 16 from overflowing.
    if (keyLength == 0 || wrapped.size() < static_cast<uint64_t>(keyLength) + kDigestSize) return std::nullopt;

    CCrypter crypter;
    SetUpWrapCrypter(crypter, wrappingKey);
    SecureBuffer plain(wrapped.size());
    crypter.Decrypt(wrapped.data(), plain.data(), wrapped.size(), 1);

    uint8_t digest[kDigestSize];
    DigestInto(plain.data(), keyLength, digest);
    // Compared without an early exit, so the time taken says nothing about where it differs.
    uint8_t difference = 0;
    for (size_t i = 0; i < kDigestSize; ++i) difference |= digest[i] ^ plain[keyLength + i];
    if (difference != 0) return std::nullopt;
    return SecureBuffer(plain.data(), keyLength);
}

}  // namespace SLTDLibV2
