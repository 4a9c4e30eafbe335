/*
 * Gives each settings test its own empty temporary folder, and helpers that read and write the
 * files there byte for byte. It also provides AES-128-ECB encryption and decryption with a fixed
 * 16-byte key and a crypter of its own, so tests can check the exact encrypted bytes on disk and
 * plant crafted files. SetUp creates the folder before each test. TearDown resets owner
 * permissions on the folder's entries and then removes it. PrintTo lets gtest show every field of
 * a settings record when a comparison fails.
 */
#pragma once
// A fresh folder for settings files, and raw access to them that does not go through the
// code under test: the bytes on disk, and AES-128-ECB with a crypter of the test's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cipher/create_crypter.h"
#include "platform/utf.h"
#include "settings/settings.h"

// Readable failure messages for settings records.
inline void PrintTo(const CSettings& s, std::ostream* out) {
    *out << "{" << s.EncFileOutputType << " '" << s.EncFileOutputPath << "' '" << Platform::ToUtf8(s.EncFileOutputPathW)
         << "' " << s.AutoEncType << " " << s.EncType << " " << s.KeySize << " " << s.BlockSize << " | "
         << s.DecFileOutputType << " '" << s.DecFileOutputPath << "' '" << Platform::ToUtf8(s.DecFileOutputPathW) << "' "
         << s.AutoCreateFolder << s.DoubleCreateFolder << s.SuperscriptionConfirm << s.NewUpDataFileConfirm << " | "
         << s.IsOpenPassword << s.IsOpenPasswordUseEnc << " '" << s.AppOpenPassword << "' '" << s.Comment << "' '"
         << Platform::ToUtf8(s.CommentW) << "' | " << s.DoubleClickDec << " " << s.ShortCutEncryption << " "
         << s.ShortCutDecryption << " " << s.ContextEncryption << " " << s.ContextDecryption << " | "
         << s.EncodeVertion << "}";
}

class SettingsFileFixture : public ::testing::Test {
protected:
    // The key the tests expect the settings file to be encrypted under. DecryptFile and
    // WriteEncrypted use it unless given another.
    static constexpr uint8_t kKey[16] = {38, 94, 17, 69, 46, 63, 99, 10, 33, 65, 73, 30, 90, 17, 48, 74};

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder name joins the test's name with this object's address, so tests running at
        // the same time get separate folders. Any leftover from an earlier run is deleted before
        // the folder is created.
        m_folder = std::filesystem::temp_directory_path() /
                   (std::string("vx_settings_") + info->name() + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        // Errors are collected and ignored, so cleanup never fails a test. Permissions are reset
        // first so that entries a test made read-only can still be deleted.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::filesystem::path FilePath(const std::string& name = "Vaultrix2.dat") const { return m_folder / name; }
    // The same location as a UTF-16 path, the form the settings code takes.
    std::u16string Path(const std::string& name = "Vaultrix2.dat") const { return FilePath(name).u16string(); }

    std::string ReadRaw(const std::string& name = "Vaultrix2.dat") const {
        std::ifstream in(FilePath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void WriteRaw(const std::string& bytes, const std::string& name = "Vaultrix2.dat") const {
        std::ofstream out(FilePath(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Encrypts or decrypts the copy in place with AES in ECB mode and returns it. Callers pass
    // whole 16-byte blocks: WriteEncrypted pads its input, and files on disk are block-sized.
    static std::string Crypt(std::string bytes, const uint8_t* key, bool encrypt) {
        CCrypter crypter;
        CreateCrypter(CipherId::kAes, CipherId::kEcb, crypter);
        crypter.SetKey(key, 16, 16);
        auto* data = reinterpret_cast<uint8_t*>(bytes.data());
        if (encrypt)
            crypter.Encrypt(data, data, bytes.size(), 1);
        else
            crypter.Decrypt(data, data, bytes.size(), 1);
        return bytes;
    }

    // The whole file decrypted, padding included.
    std::string DecryptFile(const std::string& name = "Vaultrix2.dat") const {
        return Crypt(ReadRaw(name), kKey, false);
    }

    // plaintext zero-padded to whole blocks and encrypted under key.
    void WriteEncrypted(std::string plaintext, const uint8_t* key = kKey, const std::string& name = "Vaultrix2.dat") const {
        // Rounds the length up to a multiple of 16 with zero bytes: 40 becomes 48, 32 stays 32,
        // and 0 stays 0.
        plaintext.resize((plaintext.size() + 15) / 16 * 16, '\0');
        WriteRaw(Crypt(plaintext, key, true), name);
    }

private:
    std::filesystem::path m_folder;
};
