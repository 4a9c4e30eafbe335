#pragma once
// POSIX backends only: FILETIME values and the timestamps of the system calls.
#include <time.h>

#include <cstdint>

#include "platform/attribute_data.h"

namespace Platform {

FileTime FileTimeFromTimestamp(int64_t seconds, uint32_t nanoseconds);
struct timespec TimespecFromFileTime(FileTime time);
// A timespec array entry for futimens/utimensat: the given time, or "leave alone".
struct timespec TimespecOrOmit(const FileTime* time);

}  // namespace Platform
