#pragma once
// An application-instance crypter over AES on a chosen implementation path, keyed with a
// zero initial vector, as CreateCrypter and SetKey would leave it.
#include <gtest/gtest.h>

#include <memory>

#include "cipher/aes.h"
#include "cipher/cbc_mode.h"
#include "cipher/cfb_mode.h"
#include "cipher/create_crypter.h"
#include "cipher/ecb_mode.h"
#include "test_bytes.h"

inline std::unique_ptr<CCipherMode> MakeModeForTest(int modeId) {
    switch (modeId) {
    case CipherId::kEcb: return std::make_unique<CEcbMode>();
    case CipherId::kCbc: return std::make_unique<CCbcMode>();
    default: return std::make_unique<CCfbMode>();
    }
}

inline std::unique_ptr<CCrypter> MakeAesCrypter(CAesCipher::Path path, int modeId, const Bytes& key) {
    auto crypter = std::make_unique<CCrypter>();
    crypter->m_cipher = std::make_unique<CAesCipher>(path);
    crypter->m_mode = MakeModeForTest(modeId);
    EXPECT_EQ(0, crypter->SetKey(key.data(), static_cast<int>(key.size()), 16));
    return crypter;
}

inline const char* ModeName(int modeId) {
    switch (modeId) {
    case CipherId::kEcb: return "ECB";
    case CipherId::kCbc: return "CBC";
    default: return "CFB";
    }
}
