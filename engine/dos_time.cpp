/*
 * Converts between FILETIME tick counts and packed MS-DOS date and time words, through std::chrono
 * civil dates counted in days from 1601-01-01.
 */
#include "engine/dos_time.h"

#include <chrono>

namespace SLTDLibV2 {

namespace {

using namespace std::chrono;

constexpr uint64_t kTicksPerSecond = 10'000'000;  // FILETIME counts 100-ns intervals
constexpr uint64_t kSecondsPerDay = 86'400;
constexpr int kFirstYear = 1980;
// Seven year bits hold 0..127, so the last year is 2107.
constexpr int kLastYear = kFirstYear + 127;  // the seven year bits

// Days from the FILETIME epoch (1601-01-01) to a civil date.
int64_t DaysSince1601(const year_month_day& date) {
    return (sys_days(date) - sys_days(year{1601} / January / 1)).count();
}

}  // namespace

DosDateTime ToDosDateTime(FileTime fileTime) {
    // Ticks below a whole second are dropped.
    const uint64_t seconds = fileTime.Value() / kTicksPerSecond;
    const int64_t days = static_cast<int64_t>(seconds / kSecondsPerDay);
    // Range check on the day count first: the calendar types cannot hold every FILETIME's year.
    if (days < DaysSince1601(year{kFirstYear} / January / 1) || days >= DaysSince1601(year{kLastYear + 1} / January / 1)) {
        return {};
    }
    const uint64_t secondOfDay = seconds % kSecondsPerDay;
    const year_month_day date{sys_days(year{1601} / January / 1) + std::chrono::days{days}};
    const int y = static_cast<int>(date.year());

    DosDateTime dos;
    // Example: 2024-03-15 gives (44 << 9) | (3 << 5) | 15 = 22528 + 96 + 15 = 22639.
    dos.date = static_cast<uint16_t>(((y - kFirstYear) << 9) | (static_cast<unsigned>(date.month()) << 5) |
                                     static_cast<unsigned>(date.day()));
    const unsigned hour = static_cast<unsigned>(secondOfDay / 3600);
    const unsigned minute = static_cast<unsigned>(secondOfDay / 60 % 60);
    const unsigned second = static_cast<unsigned>(secondOfDay % 60);
    // Odd seconds lose one: 13:45:31 stores 15 in the low five bits and reads back as 13:45:30.
    dos.time = static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
    return dos;
}

std::optional<FileTime> FromDosDateTime(DosDateTime dos) {
    // The month field can hold 0..15 and the day field 0..31, so such a date may be invalid;
    // date.ok() below rejects it.
    const year_month_day date{year{kFirstYear + (dos.date >> 9)}, month{static_cast<unsigned>((dos.date >> 5) & 0xF)},
                              day{static_cast<unsigned>(dos.date & 0x1F)}};
    const unsigned hour = dos.time >> 11;
    const unsigned minute = (dos.time >> 5) & 0x3F;
    const unsigned second = (dos.time & 0x1F) * 2;
    // Five and six bit fields reach hour 31, minute 63 and second 62, hence the explicit limits.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

    // The year is at least 1980, so the day count is positive before the cast.
    const uint64_t seconds = static_cast<uint64_t>(DaysSince1601(date)) * kSecondsPerDay + hour * 3600u + minute * 60u + second;
    return FileTime::FromValue(seconds * kTicksPerSecond);
}

}  // namespace SLTDLibV2
