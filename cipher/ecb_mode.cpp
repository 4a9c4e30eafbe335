/*
 * Encrypts or decrypts each block independently by passing the cipher a block count. CCrypter's
 * length check has already made the division exact, and both functions always return 0.
 */
#include "cipher/ecb_mode.h"

int CEcbMode::Encrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) {
    cipher.EncryptEcb(in, out, length / static_cast<size_t>(cipher.BlockLength()));
    return 0;
}

int CEcbMode::Decrypt(CBlockCipher& cipher, const uint8_t* in, uint8_t* out, size_t length) {
    cipher.DecryptEcb(in, out, length / static_cast<size_t>(cipher.BlockLength()));
    return 0;
}
