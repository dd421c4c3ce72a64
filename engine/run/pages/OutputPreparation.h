#pragma once
// The output stage of a run: after every source file has been read,
// WriteOutput removes the excluded objects, links and validates the model,
// and has the list writers write one page per object, raising
// SetSystemProgress 81 to 87 on the way.
//
// Pages that fail are collected in the run's list of failed pages. At the
// end the list is reported: logged always, and shown to the host unless the
// run is silent; a silent run goes on with the help project and the batch
// run then ends as a failure. Any other error ends WriteOutput: a silent run
// raises it; otherwise the host is told and the step is recorded as failed.
#include <cstdint>

#include "fendrake/HTMLGenerator.h"
#include "platform/Text.h"

namespace fendrake {

struct RunContext;

void WriteOutput(HTMLGenerator& generator);

// All documented objects of the run, user defined types and system
// messages included.
int32_t CountDocumentedObjects(const RunContext& run);

// The text that reports the failed pages (their keys joined by ", ").
platform::Text FailedPagesReport(const RunContext& run);

}  // namespace fendrake
