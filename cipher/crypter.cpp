#include "cipher/crypter.h"

CCrypter::~CCrypter() = default;

int CCrypter::SetKey(const uint8_t* key, int keyLength, int blockLength) {
    const int result = m_cipher->SetKey(key, keyLength, blockLength);
    if (result == 0) m_mode->SetIV(*m_cipher, nullptr, 0);
    return result;
}

int CCrypter::SetIV(const uint8_t* iv, int ivLength) { return m_mode->SetIV(*m_cipher, iv, ivLength); }

int CCrypter::BlockLength() const { return m_cipher->BlockLength(); }

// Whole blocks only. A cipher that was never keyed has no block length yet; its data is
// refused the same way instead of dividing by zero.
void CCrypter::CheckLength(size_t length) const {
    const int blockLength = m_cipher->BlockLength();
    if (blockLength <= 0 || length % static_cast<size_t>(blockLength) != 0) {
        Cipher::Raise(m_raise, BlockLengthNotAllowed);
    }
}

int CCrypter::Encrypt(const uint8_t* in, uint8_t* out, size_t length, int reset) {
    if (reset == 1) m_mode->Reset(*m_cipher);
    CheckLength(length);
    if (length == 0) return 0;
    return m_mode->Encrypt(*m_cipher, in, out, length);
}

int CCrypter::Decrypt(const uint8_t* in, uint8_t* out, size_t length, int reset) {
    if (reset == 1) m_mode->Reset(*m_cipher);
    CheckLength(length);
    if (length == 0) return 0;
    return m_mode->Decrypt(*m_cipher, in, out, length);
}
