#include "settings/sheet/page_limits.h"

#include "settings/settings.h"

namespace PageLimits {

size_t PasswordCharacters() { return 63; }

bool IsOutputType(int32_t type) { return type >= CSettings::kOutputFolder && type <= CSettings::kProgramFolder; }

}  // namespace PageLimits
