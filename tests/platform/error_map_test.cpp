// The standard library's error codes, described by Windows error numbers on every platform.
#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

#include "platform/os_error.h"

namespace {

TEST(WindowsErrorOf, MapsTheLibrarysErrnoValues) {
    using namespace Platform::WinError;
    const struct {
        int errnoValue;
        uint32_t windowsError;
    } cases[] = {
        {0, kSuccess}, {ENOENT, kFileNotFound}, {EACCES, kAccessDenied}, {EEXIST, kAlreadyExists}, {ENOSPC, kDiskFull},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::WindowsErrorOf(std::error_code(c.errnoValue, std::generic_category())), c.windowsError)
            << c.errnoValue;
    }
}

}  // namespace
