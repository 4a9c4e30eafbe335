/*
 * Delivers a record to a notification target, trying its callback first and then its window; with
 * neither set it returns 0.
 */
#include "engine/notify_target.h"

namespace SLTDLibV2 {

intptr_t SendNotification(const NotifyTarget& target, uint32_t message, uint32_t type, const void* record) {
    const auto lParam = reinterpret_cast<intptr_t>(record);
    if (target.callback != nullptr) return target.callback(target.context, message, type, lParam);
    if (target.window != nullptr) return SendToNotifyWindow(target.window, message, type, lParam);
    return 0;
}

}  // namespace SLTDLibV2
