/*
 * Windows delivery: IsWindow checks the handle right before each SendMessageW, so a window that
 * has closed gets nothing and the answer is 0.
 */
#include <windows.h>

#include "engine/notify_target.h"

namespace SLTDLibV2 {

bool IsNotifyWindow(void* window) { return window != nullptr && IsWindow(static_cast<HWND>(window)) != FALSE; }

intptr_t SendToNotifyWindow(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!IsNotifyWindow(window)) return 0;
    return SendMessageW(static_cast<HWND>(window), message, wParam, lParam);
}

}  // namespace SLTDLibV2
