#pragma once
// Where a procedure or generic batch is filed in the standard contents:
// under its section and under "section__category" groups that describe what
// it does. Kept apart from the page so the rules can be read in one place.
#include <vector>

#include "engine/model/ProcDetail.h"
#include "platform/Text.h"

namespace fendrake {

struct ContentsFiling {
  platform::Text Group;   // a section key, or section key + "__" + category
  platform::Text Target;  // the page the entry opens
};

// sectionKey is the key of the kind's standard section ("Stored procedures"
// or "Generic batches"), never a display text a layout gave it: the groups
// of the layout are keyed by section key. returnsData: the page showed a
// result set.
std::vector<ContentsFiling> ProcedureFilings(const ProcDetail& proc, platform::TextView sectionKey,
                                             const platform::Text& pageName, bool returnsData);

// The text after the name in the syntax line: " ( a, b ) " for a procedure
// (" (  ) " when it has none), the bare list for a generic batch.
platform::Text ProcedureParameterText(int32_t objectType, const platform::Text& syntax);

}  // namespace fendrake
