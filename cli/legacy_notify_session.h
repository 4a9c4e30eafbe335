#pragma once
// The legacy engine's counterpart of NotifySession: receives its notifications (8-bit
// records) for one job or test, drives the progress line, answers overwrite questions and
// answers "cancel" once Ctrl-C was pressed. Registered on construction, cleared on
// destruction.
#include <cstdint>

#include "cli/notify_session_base.h"

namespace Cli {

class LegacyNotifySession : public NotifySessionBase {
public:
    LegacyNotifySession(bool showProgress, OverwriteResponder::Mode overwriteMode);
    ~LegacyNotifySession();

    intptr_t Handle(uint32_t type, const void* record);
};

}  // namespace Cli
