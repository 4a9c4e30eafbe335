#pragma once
// The user's settings, as the application holds them and the settings sheet edits a copy.
// A new record holds the defaults; SettingsFile::Load overwrites the fields the file has.
#include <cstdint>
#include <string>

class CSettings {
public:
    CSettings() = default;
    CSettings(const CSettings&) = default;
    CSettings& operator=(const CSettings&) = default;
    // Wipes the application password before its memory is released.
    virtual ~CSettings();

    bool operator==(const CSettings&) const = default;

    // Output type codes of both directions.
    enum OutputType : int32_t {
        kOutputFolder = 0,    // the output-folder field (empty: the desktop)
        kOriginalFolder = 1,  // the folder of the original file
        kAskOnStart = 2,      // ask when the job starts
        kProgramFolder = 3,   // the folder of the program file
    };

    // ENCRYPTION
    int32_t EncFileOutputType = kProgramFolder;
    std::string EncFileOutputPath;
    std::u16string EncFileOutputPathW;
    int32_t AutoEncType = 1;
    int32_t EncType = 2;
    int32_t KeySize = 16;
    int32_t BlockSize = 16;
    // DECRYPTION
    int32_t DecFileOutputType = kOutputFolder;
    std::string DecFileOutputPath;
    std::u16string DecFileOutputPathW;
    int32_t AutoCreateFolder = 1;
    int32_t DoubleCreateFolder = 1;
    int32_t SuperscriptionConfirm = 1;
    int32_t NewUpDataFileConfirm = 0;
    // APPLICATION
    int32_t IsOpenPassword = 0;
    int32_t IsOpenPasswordUseEnc = 0;
    std::string AppOpenPassword;
    std::string Comment;
    std::u16string CommentW;
    // RELATION
    int32_t DoubleClickDec = 0;
    int32_t ShortCutEncryption = 0;
    int32_t ShortCutDecryption = 0;
    int32_t ContextEncryption = 0;
    int32_t ContextDecryption = 0;
    // ENCRYPTION: 1 legacy format, 2 current format, 0 (never chosen) counts as current.
    int32_t EncodeVertion = 0;
};
