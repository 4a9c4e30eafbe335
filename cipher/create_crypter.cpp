// The three framework instances share one factory; each differs only in the ids it accepts
// and the error type it throws.
#include "cipher/create_crypter.h"

#include <memory>
#include <new>

#include "cipher/aes.h"
#include "cipher/blowfish.h"
#include "cipher/camellia.h"
#include "cipher/cbc_mode.h"
#include "cipher/cfb_mode.h"
#include "cipher/ecb_mode.h"

namespace {

// Per-instance policy: one flag admits Blowfish and Camellia beyond AES, one admits CFB beyond ECB
// and CBC, and raise picks the error type thrown.
struct Instance {
    bool blowfishAndCamellia;
    bool cfb;
    Cipher::ErrorRaiser raise;
};

constexpr Instance kApplication{false, true, &Cipher::RaiseApplicationError};
constexpr Instance kLegacyEngine{false, false, &Cipher::RaiseLegacyError};
constexpr Instance kCurrentEngine{true, false, &Cipher::RaiseCurrentError};

// Any id other than the three known algorithms is rejected, whatever the instance.
bool AcceptsAlgorithm(const Instance& instance, int algorithmId) {
    switch (algorithmId) {
    case CipherId::kAes: return true;
    case CipherId::kBlowfish:
    case CipherId::kCamellia: return instance.blowfishAndCamellia;
    default: return false;
    }
}

bool AcceptsMode(const Instance& instance, int modeId) {
    switch (modeId) {
    case CipherId::kEcb:
    case CipherId::kCbc: return true;
    case CipherId::kCfb: return instance.cfb;
    default: return false;
    }
}

// Objects are made without throwing std::bad_alloc: a failed allocation yields null and is
// reported as the framework's own error code.
template <typename T>
std::unique_ptr<T> MakeOrNull(auto make) {
    // Only std::bad_alloc becomes null; any other exception from make still propagates.
    try {
        return std::unique_ptr<T>(make());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The default branch builds AES for every other id, which Fill reaches only with kAes because
// AcceptsAlgorithm runs first.
std::unique_ptr<CBlockCipher> MakeCipher(int algorithmId) {
    return MakeOrNull<CBlockCipher>([algorithmId]() -> CBlockCipher* {
        switch (algorithmId) {
        case CipherId::kBlowfish: return new CBlowfishCipher;
        case CipherId::kCamellia: return new CCamelliaCipher;
        default: return new CAesCipher;
        }
    });
}

// Likewise ECB is built only for kEcb, because AcceptsMode has already rejected anything else.
std::unique_ptr<CCipherMode> MakeMode(int modeId) {
    return MakeOrNull<CCipherMode>([modeId]() -> CCipherMode* {
        switch (modeId) {
        case CipherId::kCbc: return new CCbcMode;
        case CipherId::kCfb: return new CCfbMode;
        default: return new CEcbMode;
        }
    });
}

// Checks run in a fixed order, so the algorithm error wins: SLTDLibV1::CreateCrypter(kBlowfish,
// kCfb) throws AlgorithmNotAccepted, not ModeNotAccepted; the crypter is touched only after every
// check has passed.
int Fill(const Instance& instance, int algorithmId, int modeId, CCrypter& crypter) {
    if (!AcceptsAlgorithm(instance, algorithmId)) Cipher::Raise(instance.raise, AlgorithmNotAccepted);
    std::unique_ptr<CBlockCipher> cipher = MakeCipher(algorithmId);
    if (!AcceptsMode(instance, modeId)) Cipher::Raise(instance.raise, ModeNotAccepted);  // cipher is destroyed
    std::unique_ptr<CCipherMode> mode = MakeMode(modeId);
    // A failed allocation is reported only after both ids were accepted; whichever object was made
    // is freed by its unique_ptr.
    if (!cipher || !mode) Cipher::Raise(instance.raise, ObjectAllocationFailed);

    // The raiser goes on all three objects so later errors, such as a rejected key length in
    // SetKey, throw this instance's type.
    cipher->SetErrorRaiser(instance.raise);
    mode->SetErrorRaiser(instance.raise);
    crypter.SetErrorRaiser(instance.raise);
    crypter.m_cipher = std::move(cipher);
    crypter.m_mode = std::move(mode);
    return 0;
}

}  // namespace

int CreateCrypter(int algorithmId, int modeId, CCrypter& crypter) {
    return Fill(kApplication, algorithmId, modeId, crypter);
}

namespace SLTDLibV1 {
int CreateCrypter(int algorithmId, int modeId, CCrypter& crypter) {
    return Fill(kLegacyEngine, algorithmId, modeId, crypter);
}
}  // namespace SLTDLibV1

namespace SLTDLibV2 {
int CreateCrypter(int algorithmId, int modeId, CCrypter& crypter) {
    return Fill(kCurrentEngine, algorithmId, modeId, crypter);
}
}  // namespace SLTDLibV2
