// The statement analysis that code run as it stands goes through.
#include "engine/analysis/statements/BodyAnalysis.h"
#include "engine/analysis/statements/ResultSetAnalysis.h"
#include "engine/analysis/text/TextRoutines.h"

namespace fendrake {

Text AnalyseStatements(const ParseContext& ctx, TextView code, bool firstResultSetOnly) {
  {
    // Let go of this copy before the body is made: a batch may be tens of
    // megabytes on one line.
    const Text analysisText = IsDynamicExec(code) ? Text(code) : EmptyStringLiterals(code);
    CheckNature(ctx, analysisText);
  }
  Text body = AdjustInsertSelect(ctx, ConcatenateStrings(ctx, code));
  const WorkingFlags& flags = ctx.Flags;
  if ((*flags.UsesExecuteSQL || *flags.DynamicContent) && !(*flags.ChangesData && *flags.UsesTempTables)) {
    CheckModifiesData(ctx, body);
    body = AdjustInsertSelect(ctx, std::move(body));
  }
  CheckDeletes(ctx, body);
  CheckInserts(ctx, body);
  CheckUpdates(ctx, body);
  CheckResultSets(ctx, body, firstResultSetOnly, false);
  CheckFunctions(ctx, body);
  return body;
}

}  // namespace fendrake
