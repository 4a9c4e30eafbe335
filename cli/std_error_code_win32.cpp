#include "cli/std_error_code.h"
#include "platform/os_error.h"

namespace Cli {

// The library reports Windows error numbers in the system category and errno values in the
// generic one.
uint32_t WindowsErrorOf(const std::error_code& error) {
    if (error.category() == std::system_category()) return static_cast<uint32_t>(error.value());
    return Platform::WindowsErrorFromErrno(error.value());
}

}  // namespace Cli
