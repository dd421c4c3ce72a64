// Readers of the batch classifier that are not written yet: each does
// nothing until its own file replaces it here.
#include "engine/analysis/ObjectParsers.h"

namespace fendrake {

void ProcessTrigger(const ParseContext&, Text&, TextView, TextView) {}
void ProcessFunction(const ParseContext&, Text&, TextView, TextView) {}
void ProcessEMDescription(const ParseContext&, TextView, TextView, TextView, TextView, int32_t, Attributes&, bool) {}
void ProcessSQLxComment(const ParseContext&, TextView, TextView, TextView, Attributes&, bool) {}
void ProcessRDLCommand(const ParseContext&, TextView, TextView, TextView, const ReportQueryPtr&) {}

}  // namespace fendrake
