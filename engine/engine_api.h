#pragma once
// The plain functions through which the application uses the current engine. None of them
// throws. RunJob and the container queries store their result pair and text; the others
// leave the stored result alone.
#include <cstdint>
#include <string_view>

#include "engine/engine_result.h"
#include "engine/notify_target.h"

namespace SLTDLibV2 {

// Nothing to do: the state exists from program start.
void EngineInitialize();

// 200 for this engine.
uint16_t EngineVersion();

// Runs one job command on the calling thread. 0 on success, the engine code for result
// kind 1, -1 for kind 2. The two further values are not used.
int32_t RunJob(const char16_t* command, int32_t unused1 = 0, int32_t unused2 = 0);
// As RunJob, except that an encryption job never replaces a file at the container's path,
// not even one that appeared while the job ran: it fails with OS error 80 (file exists)
// naming that path, and the file stays as it is.
int32_t RunJobKeepingExisting(const char16_t* command);

// True while a job runs.
bool IsJobRunning();

// Stores the window and message when the handle names an existing window and returns
// true; otherwise stores no target and message 0 and returns false (always so where
// there are no windows). Replaces a callback target.
bool SetNotifyWindow(void* window, uint32_t message);

// Notifications go to the callback from now on (replacing a window target).
void SetNotifyCallback(NotifyCallback callback, void* context, uint32_t message);

// Stores no target and message 0; returns 1.
int32_t ClearNotifyWindow();

// Fills result[0] with the kind and result[1] with the code of the last operation.
void GetLastResult(int32_t result[2]);

// The last result text by the wide-text-out rule (CopyWideTextOut).
uint32_t GetLastResultText(char16_t* buffer, uint32_t bufferBytes);

// Stores the result pair and text of an operation (RunJob and the container queries).
void StoreLastResult(int32_t kind, int32_t code, std::u16string_view text = {});
void StoreLastResult(const EngineResult& result);

// Hands a text out to a caller's buffer. Empty text: returns 0 and leaves the buffer alone.
// Otherwise, when a buffer of non-zero size is given, zero-fills all of it and copies as
// many whole characters as fit in size - 2 bytes, so it is always terminated; returns
// 2 x characters + 2, the size to ask for.
uint32_t CopyWideTextOut(std::u16string_view text, char16_t* buffer, uint32_t bufferBytes);

}  // namespace SLTDLibV2
