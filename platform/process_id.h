#pragma once
// Process identities: this process's own, and whether another has ended.
#include <cstdint>

namespace Platform {

uint32_t CurrentProcessId();
// True only when the system says no process of that id runs any more; a process that may
// still run (or that cannot be asked about) counts as running.
bool ProcessHasEnded(uint32_t id);

}  // namespace Platform
