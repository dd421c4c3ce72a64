/*
 * Forwards the comments to the procedure's own AddHelp, which does the work.
 */
#include "engine/analysis/descriptions/ProcedureHelp.h"
#include "engine/model/ProcDetail.h"

namespace fendrake {

void AddProcedureHelp(ProcDetail& proc, TextView comments) { proc.AddHelp(comments); }

}  // namespace fendrake
