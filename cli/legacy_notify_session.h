#pragma once
// The legacy engine's counterpart of NotifySession: receives its notifications (8-bit
// records) for one job or test, drives the progress line, answers overwrite questions and
// answers "cancel" once Ctrl-C was pressed. Registered on construction, cleared on
// destruction.
#include <cstdint>

#include "cli/overwrite_responder.h"
#include "cli/progress_display.h"

namespace Cli {

class LegacyNotifySession {
public:
    LegacyNotifySession(bool showProgress, OverwriteResponder::Mode overwriteMode);
    ~LegacyNotifySession();
    LegacyNotifySession(const LegacyNotifySession&) = delete;
    LegacyNotifySession& operator=(const LegacyNotifySession&) = delete;

    // True when the job was stopped by our answer (Ctrl-C, or "cancel" at a question).
    bool CancelledByUs() const { return m_cancelled; }
    const OverwriteResponder& Responder() const { return m_responder; }

    intptr_t Handle(uint32_t type, const void* record);

private:
    intptr_t Reply();

    ProgressDisplay m_progress;
    OverwriteResponder m_responder;
    bool m_cancelled = false;
};

}  // namespace Cli
