// CreateCrypter in its three instances: which ids each accepts, the error type each throws
// (also for every later error of the crypters it makes), and allocation failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "cipher/aes.h"
#include "cipher/blowfish.h"
#include "cipher/camellia.h"
#include "cipher/cbc_mode.h"
#include "cipher/cfb_mode.h"
#include "cipher/create_crypter.h"
#include "cipher/ecb_mode.h"
#include "test_bytes.h"
#include "thrown_code.h"

// Counts down allocations made through the global operator new; when the count reaches
// zero that allocation fails. Armed only around the calls under test.
namespace {
// A negative value means disarmed. thread_local keeps allocations on other threads from using up
// the count.
thread_local int g_allocationsUntilFailure = -1;
}

// The post-decrement makes the value an index: at 2 the first two allocations pass, the third
// throws and the counter is left at -1, which disarms it. A zero size still gets a one-byte block,
// so the call never returns null.
void* operator new(std::size_t size) {
    if (g_allocationsUntilFailure >= 0 && g_allocationsUntilFailure-- == 0) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The matching release; GCC cannot tell that this operator new is malloc-based.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// The sized form frees the same way, because every block here comes from malloc.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Each of these adapters exposes one CreateCrypter instance and the error type it throws under the
// same names, so a template can take an instance as a type.
struct Application {
    using Error = ::_tagENDECRYPTERROR;
    static int Create(int a, int m, CCrypter& c) { return ::CreateCrypter(a, m, c); }
};
struct LegacyEngine {
    using Error = SLTDLibV1::_tagENDECRYPTERROR;
    static int Create(int a, int m, CCrypter& c) { return SLTDLibV1::CreateCrypter(a, m, c); }
};
struct CurrentEngine {
    using Error = SLTDLibV2::_tagENDECRYPTERROR;
    static int Create(int a, int m, CCrypter& c) { return SLTDLibV2::CreateCrypter(a, m, c); }
};

template <typename Instance>
int CreateCode(int algorithmId, int modeId, CCrypter& crypter) {
    // Wraps the call in ThrownCode for the instance's own error type. The inner expectation
    // requires a return of 0 whenever the call does not throw, and callers take a result of 0 to
    // mean created.
    return ThrownCode<typename Instance::Error>([&] { EXPECT_EQ(0, Instance::Create(algorithmId, modeId, crypter)); });
}

// Checks that the crypter holds the cipher and mode classes the ids name.
void ExpectClasses(const CCrypter& crypter, int algorithmId, int modeId) {
    const CBlockCipher* cipher = crypter.m_cipher.get();
    const CCipherMode* mode = crypter.m_mode.get();
    // The default branches stand for the third accepted id. This is only called after a successful
    // creation, so the ids are ones the instance took.
    switch (algorithmId) {
    case CipherId::kAes: EXPECT_NE(nullptr, dynamic_cast<const CAesCipher*>(cipher)); break;
    case CipherId::kBlowfish: EXPECT_NE(nullptr, dynamic_cast<const CBlowfishCipher*>(cipher)); break;
    default: EXPECT_NE(nullptr, dynamic_cast<const CCamelliaCipher*>(cipher)); break;
    }
    switch (modeId) {
    case CipherId::kEcb: EXPECT_NE(nullptr, dynamic_cast<const CEcbMode*>(mode)); break;
    case CipherId::kCbc: EXPECT_NE(nullptr, dynamic_cast<const CCbcMode*>(mode)); break;
    default: EXPECT_NE(nullptr, dynamic_cast<const CCfbMode*>(mode)); break;
    }
}

TEST(CreateCrypter, AcceptsItsInstancesIdsAndThrowsItsInstancesType) {
    // Expected result per instance: 0 created, else the code thrown. The algorithm is
    // checked before the mode.
    const struct {
        // The two ids, then the expected result for the application, legacy and current instances,
        // in that order.
        int algorithmId, modeId, application, legacy, current;
    } cases[] = {
        {2, 1, 0, 0, 0}, {2, 2, 0, 0, 0}, {2, 3, 0, 2, 2},  {4, 1, 1, 1, 0},  {4, 2, 1, 1, 0},
        {4, 3, 1, 1, 2}, {6, 1, 1, 1, 0}, {6, 2, 1, 1, 0},  {6, 3, 1, 1, 2},  {3, 1, 1, 1, 1},
        {0, 1, 1, 1, 1}, {1, 2, 1, 1, 1}, {5, 2, 1, 1, 1},  {7, 1, 1, 1, 1},  {-2, 2, 1, 1, 1},
        {2, 0, 2, 2, 2}, {2, 4, 2, 2, 2}, {2, -1, 2, 2, 2}, {3, 0, 1, 1, 1},  {4, 0, 1, 1, 2},
    };
    // Trace of the ordering: {3, 0} throws 1 in every instance, although mode 0 alone throws 2
    // (see {2, 0}), so the refused algorithm is reported first.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "algorithm " << c.algorithmId << ", mode " << c.modeId);
        const auto check = [&](int expected, auto create, const char* instance) {
            SCOPED_TRACE(instance);
            // A new crypter for each instance, so one instance's result cannot stand in for
            // another's.
            CCrypter crypter;
            EXPECT_EQ(expected, create(c.algorithmId, c.modeId, crypter));
            if (expected == 0) {
                ExpectClasses(crypter, c.algorithmId, c.modeId);
            } else {
                // A refusal must leave both pointers empty, with no cipher kept when only the mode
                // is refused.
                EXPECT_EQ(nullptr, crypter.m_cipher) << "nothing is created";
                EXPECT_EQ(nullptr, crypter.m_mode);
            }
        };
        check(c.application, CreateCode<Application>, "application");
        check(c.legacy, CreateCode<LegacyEngine>, "legacy engine");
        check(c.current, CreateCode<CurrentEngine>, "current engine");
    }
}

template <typename Instance>
class CreatedCrypterTest : public testing::Test {};
using Instances = testing::Types<Application, LegacyEngine, CurrentEngine>;
TYPED_TEST_SUITE(CreatedCrypterTest, Instances);

// Errors raised later by the cipher, the mode and the crypter all carry the type of the
// instance that made them.
TYPED_TEST(CreatedCrypterTest, LaterErrorsCarryTheInstancesType) {
    using Error = typename TypeParam::Error;
    CCrypter crypter;
    ASSERT_EQ(0, TypeParam::Create(CipherId::kAes, CipherId::kCbc, crypter));
    // The key bytes are all 3, and the 48 data bytes, three 16-byte blocks, are all 4.
    const Bytes key(32, 3);
    Bytes data(48, 4);
    // Called before any SetKey, a block operation on the cipher must fail with AesEncryptFailed.
    EXPECT_EQ(AesEncryptFailed, ThrownCode<Error>([&] { crypter.m_cipher->EncryptBlock(data.data(), data.data()); }));
    // The two refused SetKey calls come before the accepted one, so the IV and length checks below
    // run on a keyed crypter.
    EXPECT_EQ(KeyLengthNotAllowed, ThrownCode<Error>([&] { crypter.SetKey(key.data(), 20, 16); }));
    EXPECT_EQ(BlockLengthNotAllowed, ThrownCode<Error>([&] { crypter.SetKey(key.data(), 16, 32); }));
    ASSERT_EQ(0, crypter.SetKey(key.data(), 16, 16));
    // 17 is one byte over the 16-byte block. For the data calls, 17 and 47 are not multiples of
    // 16, so both lengths are refused.
    EXPECT_EQ(IvTooLong, ThrownCode<Error>([&] { crypter.SetIV(key.data(), 17); }));
    EXPECT_EQ(BlockLengthNotAllowed, ThrownCode<Error>([&] { crypter.Encrypt(data.data(), data.data(), 17, 1); }));
    EXPECT_EQ(BlockLengthNotAllowed, ThrownCode<Error>([&] { crypter.Decrypt(data.data(), data.data(), 47, 1); }));
}

TEST(CreateCrypter, CurrentEngineMakesWorkingBlowfishAndCamelliaCrypters) {
    using Error = SLTDLibV2::_tagENDECRYPTERROR;
    const Bytes key = PseudoRandomBytes(32, 9), data = PseudoRandomBytes(64, 10);
    const struct {
        int algorithmId, keyLength, blockLength, badKeyLength;
    } cases[] = {{CipherId::kBlowfish, 8, 8, 7}, {CipherId::kBlowfish, 32, 8, 57}, {CipherId::kCamellia, 24, 16, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "algorithm " << c.algorithmId << ", key " << c.keyLength);
        CCrypter crypter;
        ASSERT_EQ(0, SLTDLibV2::CreateCrypter(c.algorithmId, CipherId::kCbc, crypter));
        // Each case pairs an accepted key length with one the test expects to be refused: 7 and 57
        // for Blowfish, 20 for Camellia.
        EXPECT_EQ(KeyLengthNotAllowed,
                  ThrownCode<Error>([&] { crypter.SetKey(key.data(), c.badKeyLength, c.blockLength); }));
        ASSERT_EQ(0, crypter.SetKey(key.data(), c.keyLength, c.blockLength));
        EXPECT_EQ(c.blockLength, crypter.BlockLength());
        Bytes buffer = data;
        crypter.Encrypt(buffer.data(), buffer.data(), buffer.size(), 1);
        // Only checks that encryption changed the 64 bytes and that decryption restores them. No
        // reference ciphertext is used.
        EXPECT_NE(data, buffer);
        crypter.Decrypt(buffer.data(), buffer.data(), buffer.size(), 1);
        EXPECT_EQ(data, buffer);
    }
}

TEST(CreateCrypter, AllocationFailureThrowsItsCodeAndLeavesTheCrypterEmpty) {
    using Error = SLTDLibV2::_tagENDECRYPTERROR;
    for (int algorithmId : {CipherId::kAes, CipherId::kBlowfish, CipherId::kCamellia}) {
        // Fail the first allocation (the cipher), then the next one (the cipher's own
        // storage, or the mode), until creation no longer needs to allocate more.
        for (int failAt = 0;; ++failAt) {
            SCOPED_TRACE(testing::Message() << "algorithm " << algorithmId << ", allocation " << failAt);
            CCrypter crypter;
            // Armed just before the call and disarmed right after, so the trace and the
            // expectations allocate freely.
            g_allocationsUntilFailure = failAt;
            const int code = ThrownCode<Error>([&] { SLTDLibV2::CreateCrypter(algorithmId, CipherId::kCbc, crypter); });
            // A value that is still non-negative means creation made fewer than failAt + 1
            // allocations and must have succeeded. Getting here with failAt 2 shows that failAt 0
            // and 1 each hit an allocation.
            const bool reachedFailure = g_allocationsUntilFailure < 0;
            g_allocationsUntilFailure = -1;
            if (!reachedFailure) {
                EXPECT_EQ(0, code);
                EXPECT_GE(failAt, 2) << "a cipher and a mode were allocated";
                break;
            }
            // Every failure that was reached must surface as ObjectAllocationFailed in the current
            // engine's type, with nothing left installed.
            EXPECT_EQ(ObjectAllocationFailed, code);
            EXPECT_EQ(nullptr, crypter.m_cipher);
            EXPECT_EQ(nullptr, crypter.m_mode);
        }
    }
}

}  // namespace
