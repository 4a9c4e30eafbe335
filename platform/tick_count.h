#pragma once
#include <cstdint>

namespace Platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the Windows tick count.
uint32_t TickCount();

}  // namespace Platform
