// Readers of the batch classifier that are not written yet: each does
// nothing until its own file replaces it here.
#include "engine/analysis/ObjectParsers.h"

namespace fendrake {

void ProcessTrigger(const ParseContext&, Text&, TextView, TextView) {}
void ProcessFunction(const ParseContext&, Text&, TextView, TextView) {}

}  // namespace fendrake
