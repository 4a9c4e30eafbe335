#include <gtest/gtest.h>

#include <array>
#include <set>
#include <thread>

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
    // Another thread neither sees this thread's error nor changes it.
    uint32_t seenThere = Platform::WinError::kSharingViolation;
    std::thread other([&] {
        seenThere = Platform::LastOsError();
        Platform::SetLastOsError(Platform::WinError::kDiskFull);
    });
    other.join();
    EXPECT_NE(seenThere, Platform::WinError::kSharingViolation);
    // Starting and joining a thread may itself reset this thread's error on Windows, so only
    // the other thread's value is ruled out here.
    EXPECT_NE(Platform::LastOsError(), Platform::WinError::kDiskFull);
    Platform::SetLastOsError(0);
    EXPECT_EQ(Platform::LastOsError(), 0u);
}

}  // namespace
