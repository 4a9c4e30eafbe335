#pragma once
// Gives the settings file the hidden attribute alone (Windows). POSIX has no hidden
// attribute, and a leading dot would change the file's name, so there it does nothing.
#include <string>

// Best effort: the file is saved already, so a failure here changes nothing for the caller.
void SetHiddenAttribute(const std::u16string& path);
