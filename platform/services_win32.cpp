// Win32 implementations of the platform services.
#include <windows.h>
#include <bcrypt.h>

#include "platform/os_error.h"
#include "platform/secure_random.h"
#include "platform/tick_count.h"

namespace Platform {

// GetTickCount wraps to zero about every 49.7 days.
uint32_t TickCount() { return GetTickCount(); }

bool FillSecureRandom(void* buffer, size_t size) {
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        // BCryptGenRandom takes a ULONG length, so a large buffer is filled in chunks of at most
        // 0x10000000 bytes.
        ULONG chunk = size > 0x10000000u ? 0x10000000u : static_cast<ULONG>(size);
        // A nonzero status is failure; bytes already written stay in the buffer.
        if (BCryptGenRandom(nullptr, out, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) return false;
        out += chunk;
        size -= chunk;
    }
    return true;
}

uint32_t LastOsError() { return GetLastError(); }

void SetLastOsError(uint32_t code) { SetLastError(code); }

}  // namespace Platform
