#pragma once
// The legacy engine's results: the shared result pair with an 8-bit text, and the
// translation of a failure into one.
#include <string>

#include "engine/engine_result.h"

namespace SLTDLibV1 {

using LegacyResult = SLTDLibV2::BasicEngineResult<std::string>;
using CLegacyDamagedEntry = SLTDLibV2::BasicDamagedEntry<std::string>;

// The result for the exception being handled (call it only inside a catch block):
// _ThrowCode 1 gives (1,3), other _ThrowCode values (1,-1), UOZFile::Cancelled (1,12), other
// UOZFile errors (1,10), a refusal (1, its code) - each with containerPath as text; a damaged
// entry (1,10) with the entry's path inside the container as text; a file
// exception (2, its error) with its path; anything else (2, the thread's last error) when
// that is non-zero, else (1,-1), with no text.
LegacyResult LegacyResultOfCurrentException(const std::string& containerPath);

}  // namespace SLTDLibV1
