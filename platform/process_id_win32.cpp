#include <windows.h>

#include "platform/process_id.h"

namespace Platform {

uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

bool ProcessHasEnded(uint32_t id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    // No process has that id (access denied means one exists that we may not open).
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    // A process object can outlive its process while others hold handles to it.
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

}  // namespace Platform
