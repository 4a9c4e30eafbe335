/*
 * Encrypts or decrypts settings-file content with AES in ECB mode under the fixed key kKey; both
 * directions go through one Crypt helper that first zero-pads the bytes to whole 16-byte blocks.
 */
#include "fuzz/settings_crypt.h"

#include "cipher/create_crypter.h"
#include "cipher/crypter.h"

namespace Fuzz {

namespace {

// The program's settings-file key.
constexpr uint8_t kKey[16] = {38, 94, 17, 69, 46, 63, 99, 10, 33, 65, 73, 30, 90, 17, 48, 74};

Bytes Crypt(Bytes bytes, bool encrypt) {
    // Rounds the length up to a multiple of 16: 20 bytes become 32, with 12 zero bytes appended,
    // while 32 stays 32.
    bytes.resize((bytes.size() + 15) / 16 * 16, 0);
    if (bytes.empty()) return bytes;
    CCrypter crypter;
    CreateCrypter(CipherId::kAes, CipherId::kEcb, crypter);
    crypter.SetKey(kKey, sizeof kKey, 16);
    if (encrypt) {
        crypter.Encrypt(bytes.data(), bytes.data(), bytes.size(), 1);
    } else {
        crypter.Decrypt(bytes.data(), bytes.data(), bytes.size(), 1);
    }
    return bytes;
}

}  // namespace

Bytes EncryptSettingsContent(const Bytes& plain) { return Crypt(plain, true); }
Bytes DecryptSettingsContent(const Bytes& file) { return Crypt(file, false); }

}  // namespace Fuzz
