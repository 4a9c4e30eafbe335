#include "engine/notify_target.h"

namespace SLTDLibV2 {

// There are no windows here: notifications reach only callback targets.
bool IsNotifyWindow(void*) { return false; }

intptr_t SendToNotifyWindow(void*, uint32_t, uintptr_t, intptr_t) { return 0; }

}  // namespace SLTDLibV2
