/*
 * Answers the settings sheet's limit questions by scanning the settings key table for the key
 * bound to a given field.
 */
#include "settings/sheet/page_limits.h"

#include "settings/settings_schema.h"

namespace PageLimits {

size_t PasswordCharacters() {
    for (const SettingsSchema::SettingsKey& key : SettingsSchema::Keys()) {
        // With the present table this is 63; 0 is returned only when no ANSI key is bound to
        // AppOpenPassword.
        if (key.kind == SettingsSchema::KeyKind::kAnsiText && key.ansi == &CSettings::AppOpenPassword) return key.maxCharacters;
    }
    return 0;
}

bool IsInRange(int32_t CSettings::*field, int32_t value) {
    for (const SettingsSchema::SettingsKey& key : SettingsSchema::Keys()) {
        // A key without a range accepts every value, since its bounds are the int32_t limits.
        if (key.integer == field) return key.InRange(value);
    }
    // A field that has no key in the table counts as in range.
    return true;
}

}  // namespace PageLimits
