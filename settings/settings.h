#pragma once
// The user's settings, as the application holds them and the settings sheet edits a copy.
// A new record holds the defaults of the settings keys (settings/settings_schema.cpp);
// SettingsFile::Load overwrites the fields the file has.
#include <cstdint>
#include <string>

class CSettings {
public:
    CSettings();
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
    int32_t EncFileOutputType{};
    std::string EncFileOutputPath;
    std::u16string EncFileOutputPathW;
    int32_t AutoEncType{};
    int32_t EncType{};
    int32_t KeySize{};
    int32_t BlockSize{};
    // DECRYPTION
    int32_t DecFileOutputType{};
    std::string DecFileOutputPath;
    std::u16string DecFileOutputPathW;
    int32_t AutoCreateFolder{};
    int32_t DoubleCreateFolder{};
    int32_t SuperscriptionConfirm{};
    int32_t NewUpDataFileConfirm{};
    // APPLICATION
    int32_t IsOpenPassword{};
    int32_t IsOpenPasswordUseEnc{};
    std::string AppOpenPassword;
    std::string Comment;
    std::u16string CommentW;
    // RELATION
    int32_t DoubleClickDec{};
    int32_t ShortCutEncryption{};
    int32_t ShortCutDecryption{};
    int32_t ContextEncryption{};
    int32_t ContextDecryption{};
    // ENCRYPTION: 1 legacy format, 2 current format, 0 (never chosen) counts as current.
    int32_t EncodeVertion{};
};
