#pragma once
// The settings as the program starts with them: the defaults, overwritten by the settings
// file when there is one.
#include <string>

#include "settings/settings.h"

struct SettingsAtStart {
    bool fileMissing = false;  // no settings file existed (confirming the sheet writes one)
    std::u16string message;    // a failure to read the file, to be shown; empty otherwise
};

// Resets `settings` to the defaults and reads the file at `path` into it. A file that cannot
// be read leaves the defaults and a message: the system's text for a file-system error, the
// plain file-access text under the path for a file that is no settings file.
SettingsAtStart LoadSettingsAtStart(const std::u16string& path, CSettings& settings);
