// The times `vaultrix list` shows: every valid FILETIME, before 1970 as well as after, is
// shown as a calendar date in local time. The zone is pinned to UTC so the dates are fixed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "cli/text_format.h"

namespace {

// Sets TZ for the test's duration and restores the previous zone after.
class UtcZone {
public:
    UtcZone() {
        if (const char* previous = std::getenv("TZ")) m_previous = previous;
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    ~UtcZone() {
        if (m_previous) {
            setenv("TZ", m_previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    UtcZone(const UtcZone&) = delete;
    UtcZone& operator=(const UtcZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

constexpr uint64_t kTicksPerSecond = 10000000ULL;
constexpr uint64_t kSecondsPerDay = 86400ULL;

// FILETIME of a day counted from 1601-01-01, plus seconds and extra 100-ns ticks.
SLTDLibV2::FileTime At(uint64_t days, uint64_t seconds, uint64_t ticks = 0) {
    return SLTDLibV2::FileTime::FromValue((days * kSecondsPerDay + seconds) * kTicksPerSecond + ticks);
}

TEST(FileTimeText, ShowsDatesBeforeAndAfter1970) {
    UtcZone zone;
    // Days from 1601-01-01: 1969-12-31 is day 134773, 1970-01-01 day 134774,
    // 2024-02-29 day 154556.
    struct Case {
        SLTDLibV2::FileTime time;
        std::string expected;
    };
    const Case cases[] = {
        {At(0, 1), "1601-01-01 00:00:01"},
        {At(0, 12 * 3600 + 34 * 60 + 56), "1601-01-01 12:34:56"},
        {At(134773, 0), "1969-12-31 00:00:00"},
        {At(134773, 86399, 5000000), "1969-12-31 23:59:59"},  // a part second is cut, not rounded up
        {At(134774, 0), "1970-01-01 00:00:00"},
        {At(134774, 0, 9999999), "1970-01-01 00:00:00"},
        {At(154556, 13 * 3600 + 5 * 60 + 7), "2024-02-29 13:05:07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cli::FormatFileTime(c.time), c.expected) << c.time.Value();
    }
}

TEST(FileTimeText, ZeroMeansNoTime) {
    UtcZone zone;
    EXPECT_EQ(Cli::FormatFileTime(SLTDLibV2::FileTime{}), "-");
}

}  // namespace
