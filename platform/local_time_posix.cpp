/*
 * Converts a UTC second count to local broken-down time with localtime_r.
 */
#include <time.h>

#include <limits>

#include "platform/local_time.h"

namespace Platform {

std::optional<std::tm> ToLocalTime(int64_t time) {
    // Narrowing a value outside time_t's range would wrap to another date, so such values get no
    // local form.
    if (time < std::numeric_limits<time_t>::min() || time > std::numeric_limits<time_t>::max()) return std::nullopt;
    time_t value = static_cast<time_t>(time);
    std::tm local{};
    if (localtime_r(&value, &local) == nullptr) return std::nullopt;
    return local;
}

}  // namespace Platform
