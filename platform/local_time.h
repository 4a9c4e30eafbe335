#pragma once
// Conversion of a UTC time value to the local calendar, through the platform's C library.
#include <cstdint>
#include <ctime>
#include <optional>

namespace Platform {

// nullopt when the time has no local form (out of the library's range).
std::optional<std::tm> ToLocalTime(int64_t time);

}  // namespace Platform
