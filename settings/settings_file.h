#pragma once
// The encrypted settings file: a header line and the sectioned settings text, zero-padded
// and encrypted as a whole with AES-128-ECB under a key fixed in the program.
#include <stdexcept>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace SettingsFile {

inline constexpr std::string_view kHeaderLine = "sltd000000000-Setting-2345895\r\n";

// The decrypted file is not a settings text (another kind of file, or another key).
class CFormatError : public std::runtime_error {
public:
    CFormatError() : std::runtime_error("not a settings file") {}
};

// Reads the file into settings; fields whose key is absent keep their values. Nothing is
// applied unless the whole file was read and its header is right. Throws CFileException for
// file-system failures, CFormatError for a wrong header or an oversized file, and the cipher
// layer's _tagENDECRYPTERROR.
void Load(const std::u16string& path, CSettings& settings);

// Writes the whole record and marks the file hidden. Throws as Load does.
void Save(const std::u16string& path, const CSettings& settings);

}  // namespace SettingsFile
