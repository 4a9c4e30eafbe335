#include "settings/settings.h"

#include "cipher/secure_buffer.h"

CSettings::~CSettings() { SecureWipe(AppOpenPassword.data(), AppOpenPassword.size()); }
