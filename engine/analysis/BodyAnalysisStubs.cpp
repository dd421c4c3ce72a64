// Body analysis steps that are not written yet: each leaves the working
// state and the object as they are until its own file replaces it here.
#include "engine/analysis/BodyAnalysis.h"

namespace fendrake {

TableDetailsPtr ReadTemporaryTables(const ParseContext&, TextView, TextView, TextView, TextView) { return nullptr; }

}  // namespace fendrake
