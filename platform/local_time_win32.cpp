#include <time.h>

#include "platform/local_time.h"

namespace Platform {

std::optional<std::tm> ToLocalTime(int64_t time) {
    __time64_t value = time;
    std::tm local{};
    if (_localtime64_s(&local, &value) != 0) return std::nullopt;
    return local;
}

}  // namespace Platform
