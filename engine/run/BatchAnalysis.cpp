#include "engine/run/BatchAnalysis.h"

// The classifier and the masking come with the analysis layer; until it is
// built, a run splits its files and documents nothing.
#if __has_include("engine/analysis/BatchClassifier.h") && __has_include("engine/run/RunParseContext.h")
#include "engine/analysis/BatchClassifier.h"
#include "engine/analysis/CommentQuotes.h"
#include "engine/run/RunParseContext.h"
#define FENDRAKE_HAS_CLASSIFIER 1
#else
#define FENDRAKE_HAS_CLASSIFIER 0
#endif

namespace fendrake {

#if FENDRAKE_HAS_CLASSIFIER
void MaskCommentQuotes(RunContext& run, Text& text) { HideQuotesInComments(text, &run.Events()); }

void AnalyseBatch(RunContext& run, TextView batch) { ProcessBatch(BindParseContext(run), batch); }

bool BatchAnalysisAvailable() { return true; }
#else
void MaskCommentQuotes(RunContext&, Text&) {}

void AnalyseBatch(RunContext&, TextView) {}

bool BatchAnalysisAvailable() { return false; }
#endif

}  // namespace fendrake
