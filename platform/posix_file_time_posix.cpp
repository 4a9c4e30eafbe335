/*
 * Converts between FILETIME values and POSIX seconds-plus-nanoseconds timestamps, and builds the
 * timespec entries that futimens and utimensat take.
 */
#include "platform/posix_file_time.h"

#include <sys/stat.h>

namespace Platform {
namespace {

// FILETIME of the Unix epoch, in 100-ns intervals since 1601.
constexpr int64_t kUnixEpochAsFileTime = 116444736000000000;
constexpr int64_t kIntervalsPerSecond = 10000000;

}  // namespace

FileTime FileTimeFromTimestamp(int64_t seconds, uint32_t nanoseconds) {
    const int64_t value = seconds * kIntervalsPerSecond + nanoseconds / 100 + kUnixEpochAsFileTime;
    // Times before 1601 clamp to zero; precision below 100 ns is dropped.
    return FileTime::FromValue(value < 0 ? 0 : static_cast<uint64_t>(value));
}

struct timespec TimespecFromFileTime(FileTime time) {
    const uint64_t raw = time.Value();
    const int64_t value = (raw > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(raw)) - kUnixEpochAsFileTime;
    int64_t seconds = value / kIntervalsPerSecond;
    int64_t remainder = value % kIntervalsPerSecond;
    // Division truncates toward zero, so -5 ticks gives seconds 0 and remainder -5; the adjustment
    // yields -1 s and 999999500 ns.
    if (remainder < 0) {
        remainder += kIntervalsPerSecond;
        --seconds;
    }
    struct timespec ts {};
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>(remainder * 100);
    return ts;
}

struct timespec TimespecOrOmit(const FileTime* time) {
    if (time) return TimespecFromFileTime(*time);
    struct timespec ts {};
    ts.tv_nsec = UTIME_OMIT;
    return ts;
}

}  // namespace Platform
