#include <string.h>

#include "app/system_error_text.h"
#include "platform/posix_errors.h"
#include "platform/utf.h"

std::string SystemErrorDescriptionA(uint32_t osError) {
    const auto error = Platform::ErrnoFromWindowsError(osError);
    if (!error) return {};
    char buffer[256] = {};
    // The GNU form: the result may point at a static text instead of the buffer.
    return strerror_r(*error, buffer, sizeof buffer);
}

std::u16string SystemErrorDescriptionW(uint32_t osError) { return Platform::ToUtf16(SystemErrorDescriptionA(osError)); }
