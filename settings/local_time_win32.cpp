/*
 * Gives the local calendar time for a 64-bit time value, or nothing when the CRT rejects it.
 */
#include <time.h>

#include "settings/local_time.h"

std::optional<std::tm> ToLocalTime(int64_t time) {
    __time64_t value = time;
    std::tm local{};
    if (_localtime64_s(&local, &value) != 0) return std::nullopt;
    return local;
}
