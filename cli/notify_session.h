#pragma once
// Receives the engine's notifications for the duration of one job or listing: drives the
// progress line, answers overwrite questions, and answers "cancel" once Ctrl-C was pressed.
// Registered with SetNotifyCallback on construction and cleared on destruction.
#include <cstdint>

#include "cli/overwrite_responder.h"
#include "cli/progress_display.h"

namespace Cli {

class NotifySession {
public:
    NotifySession(bool showProgress, OverwriteResponder::Mode overwriteMode);
    ~NotifySession();
    NotifySession(const NotifySession&) = delete;
    NotifySession& operator=(const NotifySession&) = delete;

    // True once the job has reported its end (notification 2 or 12).
    bool JobEnded() const { return m_jobEnded; }
    // True when the job was stopped by our answer (Ctrl-C, or "cancel" at a question).
    bool CancelledByUs() const { return m_cancelled; }
    const OverwriteResponder& Responder() const { return m_responder; }
    ProgressDisplay& Progress() { return m_progress; }

    intptr_t Handle(uint32_t type, const void* record);

private:
    intptr_t Reply();

    ProgressDisplay m_progress;
    OverwriteResponder m_responder;
    bool m_jobEnded = false;
    bool m_cancelled = false;
};

}  // namespace Cli
