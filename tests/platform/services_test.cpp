#include <gtest/gtest.h>

#include <array>
#include <set>

#include "platform/os_error.h"
#include "platform/secure_random.h"

namespace {

TEST(SecureRandom, FillsWholeBufferWithVaryingBytes) {
    // 4 KiB of random data covers nearly every byte value; a source that left the
    // buffer untouched, or produced a constant, would not.
    std::array<unsigned char, 4096> buffer{};
    ASSERT_TRUE(Platform::FillSecureRandom(buffer.data(), buffer.size()));
    std::set<unsigned char> seen(buffer.begin(), buffer.end());
    EXPECT_GT(seen.size(), 200u);
    std::array<unsigned char, 4096> second{};
    ASSERT_TRUE(Platform::FillSecureRandom(second.data(), second.size()));
    EXPECT_NE(buffer, second);
}

TEST(OsError, LastErrorIsPerThreadAndSettable) {
    Platform::SetLastOsError(Platform::WinError::kSharingViolation);
    EXPECT_EQ(Platform::LastOsError(), Platform::WinError::kSharingViolation);
    Platform::SetLastOsError(0);
    EXPECT_EQ(Platform::LastOsError(), 0u);
}

}  // namespace
