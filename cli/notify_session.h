#pragma once
// Receives the engine's notifications for the duration of one job or listing: drives the
// progress line, answers overwrite questions, and answers "cancel" once Ctrl-C was pressed.
// Registered with SetNotifyCallback on construction and cleared on destruction.
#include <cstdint>

#include "cli/notify_session_base.h"

namespace Cli {

class NotifySession : public NotifySessionBase {
public:
    NotifySession(bool showProgress, OverwriteResponder::Mode overwriteMode);
    ~NotifySession();

    intptr_t Handle(uint32_t type, const void* record);
};

}  // namespace Cli
