#pragma once
// Lets a test see what a heap block held at the moment it was given back with delete[]:
// the cipher tests replace the array allocation functions with ones that copy the watched
// block's bytes before freeing it. That shows whether an owner wiped its secret before
// releasing it, without reading memory after it is freed.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ReleasedMemory {

// Watches the block that begins at `block` (allocated with new[]); up to kMaxWatched of its
// first `size` bytes are kept when it is released.
inline constexpr size_t kMaxWatched = 256;
void Watch(const void* block, size_t size);

// True once the watched block has been released.
bool Released();

// The bytes the watched block held when it was released.
std::vector<uint8_t> BytesAtRelease();

}  // namespace ReleasedMemory
