#pragma once
// The shared engine boundary as the current engine instantiates it.
#include "engine/container_query_boundary.h"
#include "engine/current_engine_rules.h"
#include "engine/engine_boundary.h"

namespace SLTDLibV2 {

using CurrentEngine = EngineBoundary<CurrentEngineRules>;
using CurrentQueries = QueryBoundary<CurrentEngineRules>;

}  // namespace SLTDLibV2
