#pragma once
// The engine a progress dialog runs its command on: the current engine for a wide command,
// the legacy engine for an ANSI one. The dialog's worker thread registers the window, runs
// the job and waits for the engine to go idle through this interface, and the dialog reads
// the last result from it, so tests can put a scripted engine in its place.
#include <cstdint>
#include <memory>
#include <string>

class CJobEngine {
public:
    virtual ~CJobEngine() = default;

    // True for the current engine (wide records and texts), false for the legacy one.
    virtual bool IsWide() const = 0;
    virtual bool SetNotifyWindow(void* window, uint32_t message) = 0;
    // Runs the job command on the calling thread.
    virtual void RunJob() = 0;
    virtual bool IsJobRunning() = 0;
    virtual void ClearNotifyWindow() = 0;
    // The last result pair {kind, code}.
    virtual void GetLastResult(int32_t result[2]) = 0;
    // The last result text: the wide form from the current engine, the ANSI one from the
    // legacy engine (the other form is empty).
    virtual std::u16string LastResultTextW() = 0;
    virtual std::string LastResultTextA() = 0;
};

std::unique_ptr<CJobEngine> MakeCurrentJobEngine(std::u16string command);
std::unique_ptr<CJobEngine> MakeLegacyJobEngine(std::string command);
