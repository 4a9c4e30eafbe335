#include "released_memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ReleasedMemory {
namespace {

// Plain storage only: the release hook runs inside operator delete[] and must not allocate.
std::atomic<const void*> g_watched{nullptr};
size_t g_watchedSize = 0;
uint8_t g_bytes[kMaxWatched];
std::atomic<bool> g_released{false};

}  // namespace

void Watch(const void* block, size_t size) {
    g_watchedSize = size < kMaxWatched ? size : kMaxWatched;
    g_released = false;
    g_watched = block;
}

bool Released() { return g_released; }

std::vector<uint8_t> BytesAtRelease() { return {g_bytes, g_bytes + (g_released ? g_watchedSize : 0)}; }

void Observe(void* block) {
    const void* expected = block;
    if (block == nullptr || !g_watched.compare_exchange_strong(expected, nullptr)) return;
    std::memcpy(g_bytes, block, g_watchedSize);
    g_released = true;
}

}  // namespace ReleasedMemory

// Array allocation through malloc and free, as the runtime's own functions do, with the
// release hook in front of free.
void* operator new[](std::size_t size) {
    if (void* block = std::malloc(size != 0 ? size : 1)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size != 0 ? size : 1); }
void operator delete[](void* block) noexcept {
    ReleasedMemory::Observe(block);
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    ReleasedMemory::Observe(block);
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    ReleasedMemory::Observe(block);
    std::free(block);
}
