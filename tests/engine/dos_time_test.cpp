/*
 * Checks conversion between FILETIME values (100-ns ticks since 1601) and packed 16-bit DOS date
 * and time words, in both directions. Times from 1980 through the end of 2107 convert with the
 * seconds truncated to an even count, and the tested times outside that span give the default
 * pair. Converting back yields the even second and round-trips, while pairs with impossible
 * calendar or clock fields yield no value.
 */
#include <gtest/gtest.h>

#include "engine/dos_time.h"

using namespace SLTDLibV2;

namespace {

constexpr uint64_t kTicksPerSecond = 10'000'000;
constexpr uint64_t kUnixEpochSeconds = 11'644'473'600;  // 1601-01-01 to 1970-01-01

// Unix seconds (UTC, from the `date` tool) plus extra 100-ns ticks, as a FILETIME.
FileTime At(uint64_t unixSeconds, uint64_t extraTicks = 0) {
    // For example, At(315532800) is (315532800 + 11644473600) * 10^7, the FILETIME of 1980-01-01
    // 00:00:00 UTC, which the first case maps to date 0x0021 (year offset 0, month 1, day 1) and
    // time 0.
    return FileTime::FromValue((unixSeconds + kUnixEpochSeconds) * kTicksPerSecond + extraTicks);
}

}  // namespace

TEST(DosTime, ConvertsFileTimesWithinTheDosRange) {
    struct Case {
        const char* name;
        FileTime fileTime;
        uint16_t date, time;
    };
    // With the packing used in InvalidPairsDoNotConvert, 0x285D decodes as 2000-02-29 and 0x645C
    // as 12:34 with 28 half-seconds, so the odd second 57 is stored as 56.
    const Case cases[] = {
        {"1980-01-01 00:00:00", At(315532800), 0x0021, 0x0000},
        {"1980-01-01 00:00:01.9999999 rounds down", At(315532801, 9'999'999), 0x0021, 0x0000},
        {"2000-02-29 12:34:57 (odd second)", At(951827697), 0x285D, 0x645C},
        {"2024-07-04 05:06:07", At(1720069567), 0x58E4, 0x28C3},
        {"2107-12-31 23:59:58", At(4354819198), 0xFF9F, 0xBF7D},
        {"2107-12-31 23:59:59.9999999", At(4354819199, 9'999'999), 0xFF9F, 0xBF7D},
    };
    for (const Case& c : cases) {
        const DosDateTime dos = ToDosDateTime(c.fileTime);
        EXPECT_EQ(dos.date, c.date) << c.name;
        EXPECT_EQ(dos.time, c.time) << c.name;
    }
}

TEST(DosTime, TimesOutsideTheDosRangeGiveZero) {
    struct Case {
        const char* name;
        FileTime fileTime;
    };
    const Case cases[] = {
        {"1601-01-01", FileTime::FromValue(0)},
        {"1979-12-31 23:59:59.9999999", At(315532799, 9'999'999)},
        {"2108-01-01 00:00:00", At(4354819200)},
        {"2200-06-15 10:00:00", At(7272410400)},
        {"largest FILETIME", FileTime::FromValue(UINT64_MAX)},
        {"top bit set", FileTime::FromValue(uint64_t{1} << 63)},
    };
    // Out-of-range times give the default DosDateTime rather than the nearest representable date,
    // and this holds at both ends and for the top-bit values.
    for (const Case& c : cases) EXPECT_EQ(ToDosDateTime(c.fileTime), DosDateTime{}) << c.name;
}

TEST(DosTime, ValidPairsConvertBackToTheEvenSecond) {
    struct Case {
        uint16_t date, time;
        FileTime expected;
    };
    const Case cases[] = {
        {0x0021, 0x0000, At(315532800)},
        {0x285D, 0x645C, At(951827696)},
        {0x58E4, 0x28C3, At(1720069566)},
        {0xFF9F, 0xBF7D, At(4354819198)},
    };
    for (const Case& c : cases) {
        const auto fileTime = FromDosDateTime({c.date, c.time});
        ASSERT_TRUE(fileTime.has_value()) << std::hex << c.date << " " << c.time;
        EXPECT_EQ(fileTime->Value(), c.expected.Value()) << std::hex << c.date << " " << c.time;
        EXPECT_EQ(ToDosDateTime(*fileTime), (DosDateTime{c.date, c.time}));
    }
}

TEST(DosTime, InvalidPairsDoNotConvert) {
    // Seven bits of years from 1980 cap the range at 2107, and halfSeconds 30 means second 60.
    const auto date = [](int year, int month, int day) { return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day); };
    const auto time = [](int hour, int minute, int halfSeconds) { return static_cast<uint16_t>((hour << 11) | (minute << 5) | halfSeconds); };
    struct Case {
        const char* name;
        DosDateTime dos;
    };
    const Case cases[] = {
        {"date 0 time 0", {0, 0}},
        {"month 0", {date(2000, 0, 1), 0}},
        {"month 13", {date(2000, 13, 1), 0}},
        {"day 0", {date(2000, 1, 0), 0}},
        {"April 31", {date(2001, 4, 31), 0}},
        {"February 29 of 2001", {date(2001, 2, 29), 0}},
        {"February 29 of 2100", {date(2100, 2, 29), 0}},
        {"hour 24", {date(2000, 1, 1), time(24, 0, 0)}},
        {"minute 60", {date(2000, 1, 1), time(12, 60, 0)}},
        {"second 60", {date(2000, 1, 1), time(12, 0, 30)}},
    };
    for (const Case& c : cases) EXPECT_FALSE(FromDosDateTime(c.dos).has_value()) << c.name;
    // 2000 is divisible by 400 and so is a leap year, unlike 2100 above.
    EXPECT_TRUE(FromDosDateTime({date(2000, 2, 29), time(23, 59, 29)}).has_value()) << "leap day of 2000";
}
