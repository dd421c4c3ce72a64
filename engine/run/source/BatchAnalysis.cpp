/*
 * Forwards comment masking and batch analysis to the analysis code, supplying what each needs from
 * the run.
 */
#include "engine/run/source/BatchAnalysis.h"

#include "engine/analysis/batch/BatchClassifier.h"
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/text/CommentQuotes.h"
#include "engine/run/source/RunParseContext.h"

namespace fendrake {

void MaskCommentQuotes(RunContext& run, Text& text) { HideQuotesInComments(text, &run.Events()); }

void AnalyseBatch(RunContext& run, TextView batch) {
  const ParseContext ctx = BindParseContext(run);
  // Counted before the batch runs, so the release step knows where this batch's stored objects
  // begin.
  const size_t earlier = run.State.StoredObjects.size();
  ProcessBatch(ctx, batch);
  ReleaseStoredEmptyLists(run.State.StoredObjects, earlier);
}

}  // namespace fendrake
