#pragma once
// The plain functions through which the application and the command-line tool use the
// legacy engine. Strings are 8-bit, in the ANSI code page. None of them throws. RunJob and
// the container queries store their result pair and text; the others leave them alone. A
// handle that this engine did not hand out - null, the current engine's, a closed one - is
// refused with (1,-1) and the query's failure value.
#include <cstdint>

#include "engine/notify_target.h"

namespace SLTDLibV1 {

using LegacyContainerHandle = void*;

// Chooses the folder-enumeration implementation for the running system; call once at
// program start.
void EngineInitialize();

// 100 for this engine.
uint16_t EngineVersion();

// True while a job runs.
bool IsJobRunning();

// Stores the window and message when the handle names an existing window and returns true;
// otherwise stores no target and message 0 and returns false (always so where there are no
// windows). Replaces a callback target.
bool SetNotifyWindow(void* window, uint32_t message);
// Notifications go to the callback from now on (replacing a window target).
void SetNotifyCallback(SLTDLibV2::NotifyCallback callback, void* context, uint32_t message);
// Stores no target and message 0; returns 1.
int32_t ClearNotifyWindow();

// Runs one job command ("A" encrypt, "E" extract) on the calling thread: 0 on success, 4
// while another job runs, 5 for a command that does not parse, otherwise the code of a
// kind-1 result or -1 for a kind-2 result.
int32_t RunJob(const char* command);
// As RunJob, except that an encryption job never replaces a file at the container's path,
// not even one that appeared while the job ran: it fails with OS error 80 (file exists)
// naming that path, and the file stays as it is.
int32_t RunJobKeepingExisting(const char* command);

// Fills result[0] with the kind and result[1] with the code of the last operation.
void GetLastResult(int32_t result[2]);
// The last result text: 0 when it is empty (the buffer is left alone); otherwise a buffer of
// non-zero size is zero-filled and receives as many whole characters as fit in size - 1
// bytes, and the text's length + 1 is returned.
uint32_t GetLastResultText(char* buffer, uint32_t size);

// 1 when the path is a legacy container (the magic and version 1); else 0 with (1,1) for a
// folder or a file without the magic, (1,2) for another version, (2, error) when the file
// cannot be read.
int32_t ProbeContainer(const char* path);
// An open read-only container when the file begins with the magic (any version); else null
// with (1,1) (or (2, error)).
LegacyContainerHandle OpenContainer(const char* path);
// Closes and frees the handle: 0, or -1 for a refused handle.
int32_t CloseContainer(LegacyContainerHandle handle);
// 1 when the version is 1 and the cipher chunk says AES with key and block length 16; else
// 0 with (1,2).
int32_t CheckContainerCipher(LegacyContainerHandle handle);
// The comment by the rule of GetLastResultText; 0 when there is none.
uint32_t GetContainerComment(LegacyContainerHandle handle, char* buffer, uint32_t size);
// 1 when the password unwraps the data key; else 0 with (1,6).
int32_t CheckPassword(LegacyContainerHandle handle, const char* password);

}  // namespace SLTDLibV1
