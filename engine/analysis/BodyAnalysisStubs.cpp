// Body analysis steps that are not written yet: each leaves the working
// state and the object as they are until its own file replaces it here.
#include "engine/analysis/BodyAnalysis.h"

namespace fendrake {

Text AdjustInsertSelect(const ParseContext&, TextView sql) { return Text(sql); }
void CheckDeletes(const ParseContext&, TextView) {}
void CheckInserts(const ParseContext&, TextView) {}
void CheckUpdates(const ParseContext&, TextView) {}
void ParseRaisedErrors(const ParseContext&, ProcDetail&, TextView) {}
TableDetailsPtr ReadTemporaryTables(const ParseContext&, TextView, TextView, TextView, TextView) { return nullptr; }
ViewDetailsPtr ProcessCTE(const ParseContext&, TextView, TextView, TextView, TextView) { return nullptr; }

}  // namespace fendrake
