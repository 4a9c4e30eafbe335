#pragma once
// The Windows error number for a failure the standard file-system library reported, so the
// tool's own file operations are described like the engine's.
#include <cstdint>
#include <system_error>

namespace Cli {

uint32_t WindowsErrorOf(const std::error_code& error);

}  // namespace Cli
