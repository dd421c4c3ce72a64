/*
 * Passes a run's state to the analysis code: its events to the hiding of quotes in comments, its
 * parse context to the processing of a batch.
 */
#include "engine/run/BatchAnalysis.h"

#include "engine/analysis/BatchClassifier.h"
#include "engine/analysis/CommentQuotes.h"
#include "engine/run/RunParseContext.h"

namespace fendrake {

void MaskCommentQuotes(RunContext& run, Text& text) { HideQuotesInComments(text, &run.Events()); }

void AnalyseBatch(RunContext& run, TextView batch) { ProcessBatch(BindParseContext(run), batch); }

}  // namespace fendrake
