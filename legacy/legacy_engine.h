#pragma once
// The shared engine boundary as the legacy engine instantiates it.
#include "engine/container_query_boundary.h"
#include "engine/engine_boundary.h"
#include "legacy/legacy_engine_rules.h"

namespace SLTDLibV1 {

using LegacyEngine = SLTDLibV2::EngineBoundary<LegacyEngineRules>;
using LegacyQueries = SLTDLibV2::QueryBoundary<LegacyEngineRules>;

}  // namespace SLTDLibV1
