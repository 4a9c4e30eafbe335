#pragma once
// The value ranges and text limits the settings pages apply, taken from the settings key
// table so that the sheet, the store and the command-line tool agree on them.
#include <cstddef>
#include <cstdint>

namespace PageLimits {

// The most characters the application-password edits accept.
size_t PasswordCharacters();
// Whether a stored output type is one the pages offer a radio button for.
bool IsOutputType(int32_t type);

}  // namespace PageLimits
