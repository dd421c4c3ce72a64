#pragma once
// "##RS" and "##RSD" help entries: column descriptions and descriptions of
// an object's result sets.
//   ##RS2 col ^^ text      column col of result set 2 (no number: set 1)
//   ##RS_BEGIN2 col ^^ ... ##RS_END2
//   ##RSD2 text            the description of result set 2
#include "engine/model/ResultSets.h"
#include "platform/Text.h"

namespace fendrake {

// With override, a result set or column that the analysis did not find is
// added; otherwise only what it found is described.
void ParseResultSetHelpTag(platform::TextView helpText, ResultSets& resultSets, bool override);

}  // namespace fendrake
