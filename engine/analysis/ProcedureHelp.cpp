/*
 * Hands a batch's comments to the procedure's detail record as help.
 */
#include "engine/analysis/BodyAnalysis.h"
#include "engine/model/ProcDetail.h"

namespace fendrake {

void AddProcedureHelp(ProcDetail& proc, TextView comments) { proc.AddHelp(comments); }

}  // namespace fendrake
