#pragma once
#include <cstddef>

namespace Platform {

// Fills the buffer from the operating system's cryptographic random source
// (BCryptGenRandom on Windows, getrandom on Linux). Returns false if the source failed.
bool FillSecureRandom(void* buffer, size_t size);

}  // namespace Platform
