/*
 * Integer fields start at their schema defaults and text fields start empty; the destructor wipes
 * the password.
 */
#include "settings/settings.h"

#include "cipher/secure_buffer.h"
#include "settings/settings_schema.h"

CSettings::CSettings() {
    for (const SettingsSchema::SettingsKey& key : SettingsSchema::Keys()) {
        if (key.kind == SettingsSchema::KeyKind::kInteger) this->*key.integer = key.defaultValue;
    }
}

CSettings::~CSettings() { WipeString(AppOpenPassword); }
