#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process_id.h"

namespace Platform {

uint32_t CurrentProcessId() { return static_cast<uint32_t>(getpid()); }

bool ProcessHasEnded(uint32_t id) {
    // Signal 0 only asks whether the process exists (EPERM: it does, under another user).
    const auto pid = static_cast<pid_t>(id);
    return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace Platform
