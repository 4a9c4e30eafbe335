#include "cli/std_error_code.h"
#include "platform/os_error.h"

namespace Cli {

// The library reports errno values here.
uint32_t WindowsErrorOf(const std::error_code& error) { return Platform::WindowsErrorFromErrno(error.value()); }

}  // namespace Cli
