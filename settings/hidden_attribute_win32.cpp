/*
 * Sets FILE_ATTRIBUTE_HIDDEN alone, replacing the file's other attributes; a failure goes
 * unreported.
 */
#include <windows.h>

#include "settings/hidden_attribute.h"

void SetHiddenAttribute(const std::u16string& path) {
    SetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str()), FILE_ATTRIBUTE_HIDDEN);
}
