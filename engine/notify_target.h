#pragma once
// Where a job's notifications go: a window (Windows only) or a callback with a context.
// Both are answered like SendMessage: wParam is the notification type, lParam the address
// of the record, the result is the answer.
#include <cstdint>

namespace SLTDLibV2 {

using NotifyCallback = intptr_t (*)(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct NotifyTarget {
    void* window = nullptr;
    NotifyCallback callback = nullptr;
    void* context = nullptr;

    static NotifyTarget Window(void* window) { return {window, nullptr, nullptr}; }
    static NotifyTarget Callback(NotifyCallback callback, void* context) { return {nullptr, callback, context}; }
};

// Delivers one notification and returns the answer; 0 when there is no target or its
// window no longer exists.
intptr_t SendNotification(const NotifyTarget& target, uint32_t message, uint32_t type, const void* record);

// True when the handle names an existing window (never on platforms without windows).
bool IsNotifyWindow(void* window);

// Sends to the window if it still exists at this moment; 0 otherwise.
intptr_t SendToNotifyWindow(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

}  // namespace SLTDLibV2
