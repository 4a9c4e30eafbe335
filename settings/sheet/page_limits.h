#pragma once
// The value ranges and text limits the settings pages apply, taken from the settings key
// table so that the sheet, the store and the command-line tool agree on them.
#include <cstddef>
#include <cstdint>

#include "settings/settings.h"

namespace PageLimits {

// The most characters the application-password edits accept.
size_t PasswordCharacters();
// Whether a stored value of an integer field lies in the range its key allows (a stored
// output type outside it has no radio button to show it).
bool IsInRange(int32_t CSettings::*field, int32_t value);

}  // namespace PageLimits
