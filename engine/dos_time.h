#pragma once
// FILETIME <-> MS-DOS date and time, taken as they are (no local-time conversion).
// MS-DOS date: bits 15-9 years since 1980, 8-5 month, 4-0 day.
// MS-DOS time: bits 15-11 hour, 10-5 minute, 4-0 seconds / 2.
#include <cstdint>
#include <optional>

#include "platform/attribute_data.h"

namespace SLTDLibV2 {

struct DosDateTime {
    uint16_t date = 0;
    uint16_t time = 0;

    friend bool operator==(const DosDateTime&, const DosDateTime&) = default;
};

// The date and time of a FILETIME, seconds rounded down to even. A time outside
// 1980-01-01 00:00:00 .. 2107-12-31 23:59:59 gives date 0 and time 0.
DosDateTime ToDosDateTime(FileTime fileTime);

// The FILETIME of a date and time, or nothing when the pair is not a valid date and time
// (month 0, day 31 in April, hour 24, ...).
std::optional<FileTime> FromDosDateTime(DosDateTime dosDateTime);

}  // namespace SLTDLibV2
