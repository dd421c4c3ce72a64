// Readers of the batch classifier that are not written yet: each does
// nothing until its own file replaces it here.
#include "engine/analysis/ObjectParsers.h"

namespace fendrake {

void ProcessRDLCommand(const ParseContext&, TextView, TextView, TextView, const ReportQueryPtr&) {}

}  // namespace fendrake
