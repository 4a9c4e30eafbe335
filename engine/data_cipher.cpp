/*
 * Checks cipher parameters read from a container against the accepted combinations, builds and
 * keys a crypter from them, and sets each entry's initial vector. Callers test IsUsableCombination
 * first, call SetUpDataCrypter once with the unwrapped data key, then SetEntryIv before reading
 * the index (id 0) or any entry's contents, since each run starts its CBC chain from that vector.
 */
#include "engine/data_cipher.h"

#include <climits>

#include "cipher/create_crypter.h"
#include "engine/byte_writer.h"
#include "engine/oz_file_error.h"

namespace SLTDLibV2 {

bool IsUsableCombination(uint32_t algorithmId, uint32_t modeId, uint32_t keyLength, uint32_t blockLength) {
    // Only CBC is accepted, whatever the algorithm.
    if (modeId != CipherId::kCbc) return false;
    switch (algorithmId) {
        case CipherId::kAes:
        case CipherId::kCamellia:
            return (keyLength == 16 || keyLength == 32) && blockLength == 16;
        case CipherId::kBlowfish:
            return (keyLength == 16 || keyLength == 32 || keyLength == 56) && blockLength == 8;
        default:
            return false;
    }
}

bool IsUsableCombination(const CipherParameters& p) {
    return IsUsableCombination(p.algorithmId, p.modeId, p.keyLength, p.blockLength);
}

void SetUpDataCrypter(CCrypter& crypter, const CipherParameters& parameters, std::span<const uint8_t> key) {
    // Ids and lengths come from container bytes; values beyond int are refused by the cipher
    // layer's own checks once clamped.
    const auto toInt = [](uint64_t v) { return v > INT_MAX ? INT_MAX : static_cast<int>(v); };
    // Checked before the crypter is created, so a key of the wrong size never reaches it.
    if (key.size() != parameters.keyLength) throw UOZFile::InternalError;
    SLTDLibV2::CreateCrypter(toInt(parameters.algorithmId), toInt(parameters.modeId), crypter);
    crypter.SetKey(key.data(), toInt(key.size()), toInt(parameters.blockLength));
}

void SetEntryIv(CCrypter& crypter, uint64_t entryId) {
    // Always 8 bytes whatever the block length: id 1 gives 01 00 00 00 00 00 00 00.
    uint8_t iv[8];
    StoreLittleEndian64(iv, entryId);
    crypter.SetIV(iv, sizeof iv);
}

}  // namespace SLTDLibV2
