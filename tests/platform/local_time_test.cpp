#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>

#include "platform/local_time.h"

namespace {

TEST(LocalTime, ConvertsWhatTheCalendarHoldsAndRefusesTheRest) {
    struct Case {
        const char* label;
        int64_t time;  // seconds since 1970-01-01 UTC
        bool converts;
    } const cases[] = {
        {"a day after the epoch", 86400, true},
        {"2000-01-01", 946684800, true},
        {"past the 32-bit limit", int64_t{1} << 31, true},
        {"year 2999", 32503680000 - 86400 * 365, true},
        {"the largest value", std::numeric_limits<int64_t>::max(), false},
        {"the smallest value", std::numeric_limits<int64_t>::min(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<std::tm> local = Platform::ToLocalTime(c.time);
        ASSERT_EQ(local.has_value(), c.converts);
        if (!local) continue;
        // The local calendar converts back to the same moment.
        std::tm copy = *local;
        EXPECT_EQ(static_cast<int64_t>(std::mktime(&copy)), c.time);
    }
}

// Noon UTC on the first of July: the same calendar day in every zone, with or without
// summer time, so the date can be checked wherever the test runs.
TEST(LocalTime, GivesTheCalendarDayBeforeAndAfter1970) {
    struct Case {
        int64_t time;  // seconds since 1970-01-01 UTC
        int year;
    } const cases[] = {
        {-11628792000, 1601},
        {-15854400, 1969},
        {1719835200, 2024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const std::optional<std::tm> local = Platform::ToLocalTime(c.time);
        ASSERT_TRUE(local.has_value());
        EXPECT_EQ(local->tm_year + 1900, c.year);
        EXPECT_EQ(local->tm_mon, 6);
        EXPECT_EQ(local->tm_mday, 1);
    }
}

}  // namespace
