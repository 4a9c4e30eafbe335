/*
 * Keeps the reason for the last format error on each thread and throws the plain engine format
 * error.
 */
#include "engine/format_error.h"

#include "engine/oz_file_error.h"

namespace SLTDLibV2 {

namespace {
// Starts as kNone on every thread.
thread_local FormatReason t_lastReason = FormatReason::kNone;
}

void ThrowFormatError(FormatReason reason) {
    t_lastReason = reason;
    throw UOZFile::FormatError;
}

FormatReason LastFormatErrorReason() { return t_lastReason; }

void ClearFormatErrorReason() { t_lastReason = FormatReason::kNone; }

}  // namespace SLTDLibV2
