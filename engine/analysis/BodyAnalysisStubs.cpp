// Body analysis steps that are not written yet: each leaves the working
// state and the object as they are until its own file replaces it here.
#include "engine/analysis/BodyAnalysis.h"

namespace fendrake {

void CheckNature(const ParseContext&, TextView) {}
void CheckOverrideNature(const ParseContext&, TextView) {}
void CheckReturnValues(const ParseContext&, TextView) {}
Text AdjustInsertSelect(const ParseContext&, TextView sql) { return Text(sql); }
void CheckModifiesData(const ParseContext&, TextView) {}
void CheckResultSets(const ParseContext&, TextView) {}
void CheckDeletes(const ParseContext&, TextView) {}
void CheckInserts(const ParseContext&, TextView) {}
void CheckUpdates(const ParseContext&, TextView) {}
void CheckFunctions(const ParseContext&, TextView) {}
void ParseRaisedErrors(const ParseContext&, ProcDetail&, TextView) {}
TableDetailsPtr ReadTemporaryTables(const ParseContext&, TextView, TextView, TextView, TextView) { return nullptr; }
ViewDetailsPtr ProcessCTE(const ParseContext&, TextView, TextView, TextView, TextView) { return nullptr; }

}  // namespace fendrake
