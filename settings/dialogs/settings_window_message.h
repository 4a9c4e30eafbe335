#pragma once
// The message a second start posts to the window that stands for the settings window, asking
// it to come to the front (both parameters 0).
#include <cstdint>

inline constexpr uint32_t kActivateSettingsMessage = 0x8000 + 0x101;  // WM_APP + 0x101
