#pragma once
// The help tags of a procedure's or generic batch's comments.
#include "engine/model/ProcDetail.h"

namespace fendrake {

void AddProcedureHelp(ProcDetail& proc, TextView comments);

}  // namespace fendrake
