// POSIX implementations of the platform services.
#include <sys/random.h>
#include <time.h>

#include <cerrno>

#include "platform/os_error.h"
#include "platform/secure_random.h"
#include "platform/tick_count.h"

namespace Platform {
namespace {
// POSIX has no per-thread "last error" that survives library calls, so the file layer
// records the mapped code here whenever an operation fails.
thread_local uint32_t t_lastError = 0;
}  // namespace

uint32_t TickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

bool FillSecureRandom(void* buffer, size_t size) {
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        ssize_t got = getrandom(out, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

uint32_t LastOsError() { return t_lastError; }

void SetLastOsError(uint32_t code) { t_lastError = code; }

}  // namespace Platform
