#pragma once
// The settings command's view of the settings keys: a "Key=Value" listing and assignments
// checked against each key's kind, range, text limit and ANSI/wide twin (settings schema).
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace Cli {

// Every key with its value, one "Key=Value" line each (UTF-8), in the file's order.
std::string SettingsListing(const CSettings& settings);

// Applies one "Key=Value" assignment (the value may itself contain "="); the key's letter
// case does not matter. Integer keys take a decimal number within their range; text keys
// take text, the ANSI ones only text that code page 932 can hold. Setting a text key sets
// its twin as the settings sheet would: the wide key receives the same text, the ANSI key its
// code-page form, or nothing when the text has no such form. False with a sentence in
// `error` when the assignment is refused; the settings are then unchanged.
bool ApplySettingAssignment(CSettings& settings, std::u16string_view assignment, std::string& error);

// Checks rules that involve more than one key (the application password must not be empty
// when it is switched on); false with a sentence in `error`.
bool CheckSettingsConsistency(const CSettings& settings, std::string& error);

}  // namespace Cli
