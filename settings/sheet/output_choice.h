#pragma once
// The output part shared by the encryption and decryption pages: the chosen output type and
// the folder text, and how it is read from, compared with and written to the settings.
#include <cstdint>
#include <string>

#include "settings/settings.h"

struct OutputChoice {
    // The checked radio's output type; -1 when none is checked (a stored type no radio shows).
    int32_t type = -1;
    std::u16string folder;

    bool operator==(const OutputChoice&) const = default;
};

// The settings fields of one direction.
struct OutputFields {
    int32_t CSettings::*type;
    std::string CSettings::*folder;
    std::u16string CSettings::*folderW;
};
inline constexpr OutputFields kEncryptionOutput{&CSettings::EncFileOutputType, &CSettings::EncFileOutputPath,
                                                &CSettings::EncFileOutputPathW};
inline constexpr OutputFields kDecryptionOutput{&CSettings::DecFileOutputType, &CSettings::DecFileOutputPath,
                                                &CSettings::DecFileOutputPathW};

OutputChoice ReadOutputChoice(const CSettings& settings, const OutputFields& fields);
// The folder edit and the browse button are usable only for "the given folder".
bool IsFolderEnabled(const OutputChoice& choice);
// The type the page stands for: no radio checked counts as the given folder (0).
int32_t ChosenOutputType(const OutputChoice& choice);
bool IsOutputModified(const OutputChoice& choice, const CSettings& reference, const OutputFields& fields);
// Writes the choice into the settings: the type, and a changed folder as its wide text with
// the OEM code page form as ANSI text (empty when the folder has no exact form there).
// True when any field changed.
bool CommitOutputChoice(const OutputChoice& choice, CSettings& working, const OutputFields& fields);

// Sets a field to a value; true when that changed it.
template <class T, class U>
bool Assign(T& field, const U& value) {
    if (field == value) return false;
    field = value;
    return true;
}
