/*
 * Converts a UTC second count to local broken-down time on Windows. Non-negative times go through
 * _localtime64_s. Negative ones take the system's FILETIME calendar instead: UTC ticks become
 * local file time, then SYSTEMTIME fields, which are copied into a tm.
 */
#include <windows.h>
#include <time.h>

#include "platform/local_time.h"

namespace Platform {
namespace {

constexpr int64_t kUnixEpochAsFileTime = 116444736000000000;
constexpr int64_t kTicksPerSecond = 10000000;

// The C library refuses times before 1970; the system's own calendar reaches back to 1601.
std::optional<std::tm> FromSystemCalendar(int64_t time) {
    // Times before 1601 (below -11644473600 seconds) would give a negative tick count.
    if (time < -kUnixEpochAsFileTime / kTicksPerSecond) return std::nullopt;
    const uint64_t ticks = static_cast<uint64_t>(kUnixEpochAsFileTime + time * kTicksPerSecond);
    const FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    FILETIME localTime{};
    SYSTEMTIME calendar{};
    if (!FileTimeToLocalFileTime(&utc, &localTime) || !FileTimeToSystemTime(&localTime, &calendar)) return std::nullopt;
    std::tm local{};
    local.tm_year = calendar.wYear - 1900;
    local.tm_mon = calendar.wMonth - 1;
    local.tm_mday = calendar.wDay;
    local.tm_hour = calendar.wHour;
    local.tm_min = calendar.wMinute;
    local.tm_sec = calendar.wSecond;
    local.tm_wday = calendar.wDayOfWeek;
    // SYSTEMTIME carries no daylight-saving flag, so it is left unknown; tm_yday stays 0.
    local.tm_isdst = -1;
    return local;
}

}  // namespace

std::optional<std::tm> ToLocalTime(int64_t time) {
    if (time < 0) return FromSystemCalendar(time);
    __time64_t value = time;
    std::tm local{};
    if (_localtime64_s(&local, &value) != 0) return std::nullopt;
    return local;
}

}  // namespace Platform
