#pragma once
// Every batch of a source file, every report data set and every dynamic SQL
// text that creates an object passes through ProcessBatch: it separates the
// comments from the code, tests the code in a fixed order and hands the
// batch to the reader of every kind it finds.
#include "engine/analysis/ParseContext.h"
#include "engine/analysis/objects/ObjectParsers.h"

namespace fendrake {

// The run calls it with dynamic false, empty code and comments and no
// query; it calls itself for each dynamic CREATE text found in the batch,
// with that text as code and the batch's comments. A failure of an ordinary
// batch is logged (and, in an interactive run, shown to the host) and the
// run goes on; a failure inside a dynamic text reaches the caller.
void ProcessBatch(const ParseContext& ctx, TextView batch, bool dynamic = false, TextView code = {},
                  TextView comments = {}, const ReportQueryPtr& query = nullptr);

// Classifies each dynamic text (one level only) as a batch of its own, which
// is also the source of what it creates. Each is parsed on fresh working
// lists, and the outer object's working state is given back afterwards, so
// neither takes the other's lists.
void ProcessDynamicBatches(const ParseContext& ctx, const Attributes& dynamicTexts, TextView comments,
                           const ReportQueryPtr& query);

// The question put to the host after a batch failed.
Text BatchFailureQuestion(const ParseContext& ctx, const Text& description);

}  // namespace fendrake
