#pragma once
// Binds the analysis layer's view of a run to the run's own settings,
// working state, model and event sink.
#include "engine/analysis/ParseContext.h"
#include "engine/run/RunContext.h"

namespace fendrake {

ParseContext BindParseContext(RunContext& run);

}  // namespace fendrake
